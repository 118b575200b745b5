#pragma once

#include "devtools/testers/DevTester.h"

/// Writes a sample class of each of the code generator's templates, and a class of tags, into a project folder of
/// its own under the data folder, whose template folder is a copy of the shipped one; then looks for markers left.
class CodeGeneratorTester : public DevTester {
public:
    CodeGeneratorTester() : DevTester("CodeGeneratorTester") {}

    /// Relative to the data folder.
    std::string ProjectFolder = "CodeGenerator";

    /// Copies the shipped templates into the project folder and makes it the generator's data path.
    void PrepareProject();
    void GenerateSamples();

    /// The files that the samples of "Lookbook" make, relative to `root`: sources (with their headers beside) under
    /// "src/" and the importer under "tools/".
    static std::vector<std::string> WriteSamples(const std::string& root);
    static void CopyTemplates(const std::string& project);
};
