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

    /// Each import reads the layers afresh, in the place of those of an earlier one.
    int Import()
    {
        _data.TextureLayers.clear();
        return CsvImporter::Import();
    }

private:
    void ImportRecord(const Record& record) override;
};

class AppLibrary3dTemplateLayerImporter : public CsvImporter {
public:
    using CsvImporter::CsvImporter;

    /// Each import reads the layers afresh, in the place of those of an earlier one.
    int Import()
    {
        _data.TemplateLayers.clear();
        return CsvImporter::Import();
    }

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
