#pragma once

#include "databuild/GameDataBuild.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Collections.h"
#include "runtime/formats/Csv.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

/// A copy of the starter sheets, to add lines to and build.
class SheetsTest : public testing::Test {
protected:
    using Cells = std::map<std::string, std::string>;

    SheetsTest()
    {
        Directory::Create(Folder / "sheets");
        for (const std::string& sheet : Directory::Files(SourceFolder() + "/content/sheets"))
            File::Copy(sheet, Folder / ("sheets/" + Path::FileName(sheet)));
    }

    /// `name` is the last word of the sheet's file name.
    std::string SheetPath(const std::string& name) const
    {
        return Directory::Files(Folder / "sheets", "* - " + name + ".csv").at(0);
    }

    /// Leaves the sheet with its header alone, for a test that needs only its own lines.
    void Empty(const std::string& name)
    {
        const std::string text = File::ReadAllText(SheetPath(name));
        File::WriteAllText(SheetPath(name), text.substr(0, text.find('\n') + 1));
    }

    /// Adds a marked line. The cells that are not given are those of the sheet's first line, if it has one.
    void Add(const std::string& name, Cells cells)
    {
        CsvReader sheet(File::ReadAllText(SheetPath(name)));
        sheet.Next();
        cells.try_emplace("Import", "Y");
        for (const auto& [header, value] : cells)
            ASSERT_TRUE(sheet.HasColumn(header)) << header;
        const auto line = Mapped(sheet.Headers(), [&](const std::string& header) {
            return cells.contains(header) ? cells.at(header) : sheet.Text(header).OrEmpty();
        });
        File::AppendAllText(SheetPath(name), ToCsvLine(line) + "\n");
    }

    /// The whole tool, which succeeds only without a single problem.
    bool Run() { return Build.Run(Folder / "app.db", Folder.Path()); }
    /// The database alone, which is committed in spite of problems that cost only a line.
    bool Commit() { return Build.CreateAppDb(Folder / "app.db", Folder.Path()); }

    SQLite::SQLiteConnection& Database()
    {
        if (!_database)
            _database = New<SQLite::SQLiteConnection>(Folder / "app.db");
        return *_database;
    }

    /// The result as "a|b;c|d".
    std::string Select(const std::string& sql)
    {
        // Unlike the untyped query, this throws when the statement is wrong.
        Database().ExecuteScalarValue("select " + sql);
        return Strings::Join(";", Mapped(Database().Query("select " + sql), [](const SQLite::SqlValues& row) {
                                 return Strings::Join("|", Mapped(row, &SQLite::SqlValue::AsText));
                             }));
    }

    TemporaryFolder Folder;
    Korrin::CSVImporters::GameDataBuild Build{Folder / "sheets"};
    std::string Logged;

private:
    Subscription _listener =
        Log::Written().Subscribe([logged = &Logged](const LogEntry& entry) { *logged += entry.Text + "\n"; });
    Ptr<SQLite::SQLiteConnection> _database;
};
