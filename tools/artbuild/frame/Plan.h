#pragma once

#include "artbuild/frame/Sheet.h"
#include "engine/render/Image.h"
#include "runtime/Bytes.h"

#include <functional>

namespace Art {

/// What one job has made. No two jobs may make the same path.
struct Output {
    struct Tile {
        std::string Sheet;
        std::string Label;
        Image Picture;
    };

    /// Delivered in the bundles: packages, archives and thumbnails, under the paths that the game's rows build.
    std::map<std::string, Bytes> Bundled;
    /// Shipped as they are, where Resources finds them from the first frame on: clips, sounds, splash pictures.
    std::map<std::string, Bytes> Loose;
    std::vector<Tile> Tiles;

    /// Puts a picture on a contact sheet, in the order of the plan.
    void Preview(std::string sheet, std::string label, Image picture)
    {
        Tiles.push_back({std::move(sheet), std::move(label), std::move(picture)});
    }
};

/// Collects the jobs of a build. They run at once on all cores, so a job shares only what is constant, and
/// uses neither the scene nor the clock nor unseeded randomness.
class Plan {
public:
    struct Job {
        std::string Name; ///< "garments/801": `--only` picks jobs by the start of it.
        std::function<void(Output&)> Run;
    };

    explicit Plan(std::string contentFolder) : _contentFolder(std::move(contentFolder)) {}

    /// The path of a file under content/.
    std::string Source(const std::string& path) const { return _contentFolder + "/" + path; }
    /// A sheet of content/sheets by the end of its name: "Pose" is "Qoxa Balancing - Pose.csv".
    std::vector<Row> Sheet(const std::string& name) const;

    void Add(std::string name, std::function<void(Output&)> run) { _jobs.push_back({std::move(name), std::move(run)}); }
    const std::vector<Job>& Jobs() const { return _jobs; }

private:
    std::string _contentFolder;
    std::vector<Job> _jobs;
};

/// Adds one kind of art to every build. Keep one as a static in its own file:
///     const Maker wallpapers("wallpapers", [](Plan& plan) { ... plan.Add("wallpapers/" + name, ...); });
class Maker {
public:
    Maker(std::string name, std::function<void(Plan&)> addJobs);

    /// Asks every maker, in the order of their names.
    static void AddAll(Plan& plan);
};

} // namespace Art
