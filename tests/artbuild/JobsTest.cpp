#include "artbuild/frame/ArtBuild.h"

#include <gmock/gmock.h>

#include <mutex>
#include <set>
#include <thread>

// The build's limit on its parallel jobs holds for the art: no more threads take jobs than it gives, and the outputs
// still come in the order of the jobs.
TEST(ArtJobs, RunNoMoreAtOnceThanTheyAreGiven)
{
    std::mutex guard;
    std::set<std::thread::id> threads;
    std::vector<Art::Plan::Job> jobs;
    for (int job = 0; job < 48; ++job)
        jobs.push_back({std::to_string(job), [&, job](Art::Output& output) {
                            output.Loose[std::to_string(job)] = {};
                            {
                                const std::scoped_lock lock(guard);
                                threads.insert(std::this_thread::get_id());
                            }
                            // A job that takes a moment leaves the next ones to every thread that there is.
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        }});
    const auto outputs = Art::RunJobs(jobs, 2);
    ASSERT_EQ(outputs.size(), jobs.size());
    for (size_t job = 0; job < jobs.size(); ++job)
        EXPECT_TRUE(outputs[job].Loose.contains(std::to_string(job))) << job;
    EXPECT_LE(threads.size(), 2u);
}
