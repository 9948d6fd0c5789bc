// Feeds arbitrary bytes to the template reader and builds whatever it accepts: neither may
// crash, leak or misbehave; bad input must end as a ContentError.
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"
#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "tests/support/every_field_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World& world = []() -> engine::World& {
        engine::Log::SetEchoToStderr(false);
        engine::RegisterEngineModule();
        engine::Module::Define("fuzz").Add<test::SheetPart>("fuzz.SheetPart");
        engine::Template::UseModule("fuzz");
        static engine::World w;  // lives for the whole run, as the game's does
        return w;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto tpl = engine::Template::Parse(text, "fuzz.json");
        tpl->Instantiate();
    } catch (const engine::ContentError&) {
    }
    for (size_t i = 0; i < world.RootCount(); ++i) world.Destroy(world.Root(i));
    world.FlushDestroys();
    return 0;
}
