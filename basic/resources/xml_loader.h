// XMLLoader: the text loader for XML documents (engine/xml/xml_record.h for the mapping).
// Malformed documents throw engine::XmlError naming the file, the line and the column.
#pragma once

#include "basic/resources/text_loader.h"

namespace QORVA::Basic {

class XMLLoader : public ITextLoader {
public:
    XMLLoader() = default;

protected:
    std::optional<engine::Json> ParseRecord(std::string_view text, const TextRecordType& type,
                                            const std::string& source) override;
    std::string FormatRecord(const TextRecordType& type, const engine::Json& fields) override;
};

}  // namespace QORVA::Basic
