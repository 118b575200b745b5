#pragma once

#include "databuild/CsvImporter.h"

// What can be worn or held, and how figures move.

namespace Korrin::CSVImporters {

class ItemImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class PropsImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AnimationImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class PoseImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class ExpressionImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class TestAssetImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AppLibrary3dLayerConflictImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AppLibrary3dTextureLayerImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AppLibrary3dTemplateLayerImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

class AppLibrary3dLayerListImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

private:
    void ImportRecord(const Record& record) override;
};

}
