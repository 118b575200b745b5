/*
 * Fills the code generator's templates with made-up data about a "Lookbook" and reports how many
 * of the files written still hold a marker. PrepareProject has to run first: it copies the
 * templates and then points the generator's data path at the copy, and that path is where
 * GenerateSamples puts its output. From there each Sample goes through
 * CodeGenerator::GenerateCode, its relative path comes back from WriteSamples, and GenerateSamples
 * reads every listed file again to search it. The data path belongs to the generator, so it stays
 * changed after the tester is done.
 */
#include "devtools/codegen/CodeGeneratorTester.h"

#include "devtools/codegen/CodeGenerator.h"
#include "engine/Application.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"

using Taliko::CodeGenerator::CodeGenerator;
using Taliko::CodeGenerator::CustomElementDefines;
using GeneratedClass = Taliko::CodeGenerator::ClassInfo;

namespace {

using Map = OrderedMap<std::string, std::string>;

/// A generated file, and where its folder begins for the includes.
struct Sample {
    // A bare file name: GenerateCode throws on one that is empty or holds a slash.
    const char* Template;
    // Relative to the root given to WriteSamples, and with the source's extension; the header's
    // name is derived from it.
    const char* Path;
    GeneratedClass Info;
};

// Without elements, the template's element block is taken out together with its markers, because
// it is copied once per element. Without blocks, no custom markers are looked for.
GeneratedClass Described(std::string className, Map defines, Map elements = {},
                         std::vector<CustomElementDefines> blocks = {})
{
    return {.ClassName = std::move(className),
            .CustomDefines = std::move(defines),
            .ElementTemplate = std::move(elements),
            .CustomElementDefines = std::move(blocks)};
}

// Fill puts in the class name first, then the defines, then the element block, then the custom
// blocks, so a define also reaches the text inside a block before that is copied.
std::vector<Sample> Samples()
{
    // Shared by the view model and both views, so that the three are written about the same
    // properties.
    const Map properties{{"Title", "std::string"}, {"Season", "std::string"}};
    // Each Map gives one copy of the block between the two markers, so this one is written twice,
    // for Title and then for Season.
    const CustomElementDefines texts{
        "#Text#", "#/Text#", {Map{{"#FieldName#", "Title"}}, Map{{"#FieldName#", "Season"}}}};
    // One copy only. The view model's command and method and the view's button and click all take
    // it, which keeps the name "Done" the same on both sides.
    const std::vector<Map> done{Map{{"#CommandName#", "Done"}}};
    // The folder defines repeat the target's path below "src/" or "tools/", as "data/catalogue"
    // does for "src/data/catalogue/Lookbook.cpp"; change the two together. The paths all differ,
    // since a later sample would replace an earlier file of the same path.
    return {
        {CodeGenerator::RecordTemplate, "src/data/catalogue/Lookbook.cpp",
         Described("Lookbook",
                   {{"#Folder#", "data/catalogue"},
                    {"#Description#", "A season's looks, shown together."},
                    {"#TableName#", "lookbook"},
                    {"#KeyField#", "LookbookId"},
                    {"#KeyColumn#", "lookbook_id"}},
                   {},
                   {{"#Field#",
                     "#/Field#",
                     {Map{{"#FieldType#", "std::string"}, {"#FieldName#", "Title"}, {"#ColumnName#", "title"}},
                      Map{{"#FieldType#", "int"}, {"#FieldName#", "Season"}, {"#ColumnName#", "season"}},
                      Map{{"#FieldType#", "float"}, {"#FieldName#", "Price"}, {"#ColumnName#", "price"}}}}})},
        {CodeGenerator::ImporterTemplate, "tools/databuild/importers/LookbookImporter.cpp",
         Described("LookbookImporter",
                   {{"#ImporterFolder#", "databuild/importers"},
                    {"#Folder#", "data/catalogue"},
                    {"#Row#", "Lookbook"},
                    {"#KeyField#", "LookbookId"},
                    {"#KeyHeader#", "LookbookId"}},
                   {{"Title", "Title"}, {"Season", "Season"}, {"Price", "Price"}})},
        {CodeGenerator::DaoTemplate, "src/data/access/LookbookDao.cpp",
         Described("LookbookDao",
                   {{"#DaoFolder#", "data/access"}, {"#Folder#", "data/catalogue"}, {"#Row#", "Lookbook"}},
                   {{"Season", "int"}})},
        {CodeGenerator::PartialClassTemplate, "src/data/catalogue/LookbookPrices.cpp",
         Described("Lookbook", {{"#Folder#", "data/catalogue"}, {"#Topic#", "Prices"}},
                   {{"Cheapest", "int"}, {"Label", "std::string"}})},
        {CodeGenerator::ViewModelClassTemplate, "src/features/lookbook/LookbookViewModel.cpp",
         Described("Lookbook", {{"#Folder#", "features/lookbook"}, {"#Description#", "The lookbook's panel."}},
                   properties, {{"#Command#", "#/Command#", done}, {"#Method#", "#/Method#", done}})},
        {CodeGenerator::ViewClassTemplate, "src/features/lookbook/LookbookView.cpp",
         Described("Lookbook",
                   {{"#Folder#", "features/lookbook"},
                    {"#Template#", "Views/UI/LookbookView"},
                    {"#Fields#", "TitleLabel, SeasonLabel, DoneButton"}},
                   properties, {{"#Button#", "#/Button#", done}, texts, {"#Click#", "#/Click#", done}})},
        {CodeGenerator::ElementViewClassTemplate, "src/features/lookbook/LookbookElementView.cpp",
         Described("Lookbook", {{"#Folder#", "features/lookbook"}, {"#Fields#", "TitleLabel, SeasonLabel"}}, properties,
                   {texts})},
        {CodeGenerator::GlobalNamingTextTemplate, "src/features/lookbook/LookbookNames.cpp",
         Described("LookbookNames",
                   {{"#Folder#", "features/lookbook"}, {"#Description#", "The names of the lookbook's seasons."}},
                   {{"Spring", "spring"}, {"Autumn", "autumn"}})},
    };
}

}

void CodeGeneratorTester::CopyTemplates(const std::string& project)
{
    // Both folders are put together by plain concatenation, as the generator does it, so that it
    // later finds the copy under the project.
    const std::string shipped = CodeGenerator::DataPath() + CodeGenerator::_TempFolderPath;
    const std::string copy = project + CodeGenerator::_TempFolderPath;
    Directory::Create(copy);
    for (const std::string& file : Directory::Files(shipped))
        File::Copy(file, Path::Join(copy, Path::FileName(file)), true);
}

std::vector<std::string> CodeGeneratorTester::WriteSamples(const std::string& root)
{
    std::vector<std::string> written;
    for (const Sample& sample : Samples()) {
        const std::string target = Path::Join(root, sample.Path);
        // GenerateCode has no step that makes the target's folder, so it is made here.
        Directory::Create(Path::DirectoryName(target));
        // Throws when the template is missing, which ends the whole run: a list is returned only
        // if every sample was written.
        CodeGenerator::GenerateCode(sample.Template, target, sample.Info);
        written.push_back(sample.Path);
    }
    return written;
}

void CodeGeneratorTester::PrepareProject()
{
    const std::string project = Path::Join(Application::Settings().DataFolder, ProjectFolder);
    // Copied before the data path changes: CopyTemplates reads from the current data path, which
    // would otherwise already be the project itself.
    CopyTemplates(project);
    CodeGenerator::SetDataPath(project);
    Found(fmt::format("copied the templates into {}", ProjectFolder));
}

void CodeGeneratorTester::GenerateSamples()
{
    const std::string root = Path::Join(CodeGenerator::DataPath(), "Generated");
    std::vector<std::string> files;
    for (const std::string& source : WriteSamples(root)) {
        files.push_back(source);
        // Not every sample need have a header: GenerateCode writes one only if the template has an
        // ".h.txt" beside its ".cpp.txt".
        if (const std::string header = Path::ChangeExtension(source, ".h"); File::Exists(Path::Join(root, header)))
            files.push_back(header);
    }
    // The names differ in form, with inner underscores, a leading one and none. Each must come out
    // of the camel-case step as a usable identifier, or the generator throws.
    CodeGenerator::GenerateTaggingClass("LookbookTags", {"enable_growth_fund", "_fund_end", "season"});
    files.push_back("Project/Scripts/AutoGenerated/LookbookTags.h");
    std::vector<std::string> marked;
    for (const std::string& file : files) {
        // The class of tags lies under the data path itself and the samples under "Generated", so
        // the prefix decides which folder a file is read from.
        const std::string path =
            file.starts_with("Project/") ? Path::Join(CodeGenerator::DataPath(), file) : Path::Join(root, file);
        const std::string text = File::ReadAllText(path);
        // A marker is a name between two hashes, as "#ClassName#".
        for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
            if (at + 1 < text.size() &&
                (std::isupper(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '/') &&
                text.find('#', at + 1) < text.find('\n', at)) {
                // One marker is enough: the count is of files, not of markers.
                marked.push_back(file);
                break;
            }
    }
    Found(fmt::format("wrote {} files, {} with a marker left", files.size(), marked.size()), !marked.empty());
}

DESCRIBE(CodeGeneratorTester)
{
    Base<DevTester>();
    FIELDS(ProjectFolder);
    METHODS(PrepareProject, GenerateSamples);
}
