// Feeds arbitrary bytes to the XML record reader; whatever it accepts is written and read again.
// Bad input must end as a ContentError (XmlError), never a crash.
#include <cstdint>
#include <string_view>

#include "engine/xml/xml_record.h"
#include "tests/support/every_field_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (auto sheet = engine::ReadXml<test::Sheet>(text, "fuzz.xml"))
            engine::ReadXml<test::Sheet>(engine::WriteXml(*sheet), "again.xml");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
