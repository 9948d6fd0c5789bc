/*
 * Plugs XML into ITextLoader by forwarding to the XML record functions; it keeps no state, so one
 * loader can serve records of different classes.
 */
#include "basic/resources/xml_loader.h"

#include "engine/xml/xml_record.h"

namespace QORVA::Basic {

std::optional<engine::Json> XMLLoader::ParseRecord(std::string_view text, const TextRecordType& type,
                                                   const std::string& source) {
    return engine::xml::ReadFields(text, type.name, source, type.shape);
}

std::string XMLLoader::FormatRecord(const TextRecordType& type, const engine::Json& fields) {
    return engine::xml::WriteFields(type.name, fields);
}

}  // namespace QORVA::Basic
