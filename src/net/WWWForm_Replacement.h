#pragma once

#include "runtime/Bytes.h"
#include "runtime/OptionalText.h"

namespace Vessa::Net {

/// The body of a POST: URL-encoded, or multipart as soon as it holds a file.
class WWWForm_Replacement {
public:
    /// Draws the boundary that a multipart body uses.
    WWWForm_Replacement();

    void AddField(std::string name, std::string value);
    void AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }

    /// Without a file name or type they follow from the field's name and whether the contents are a PNG.
    void AddBinaryData(std::string name, ByteSpan contents, const OptionalText& fileName = {},
                       const OptionalText& mimeType = {});

    std::string ContentType() const;
    Bytes Data() const;

private:
    struct Field {
        std::string Name;
        std::string Value;
        std::string Type;
        OptionalText FileName;
    };

    std::string UrlEncoded() const;
    std::string Multipart() const;

    std::vector<Field> _fields;
    /// 40 digits and letters.
    std::string _boundary;
    /// Set by the first file.
    bool _containsFiles = false;
};

}
