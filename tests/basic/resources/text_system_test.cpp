/*
 * Drives the XML text system against real folders under the fixture's scratch root and checks both
 * the returned records and the bytes, file names and log lines left behind. Writes and reads go
 * through a Persistent folder, resource reads through the fixture's resource root, and packaged
 * reads through tasks that call back once the world is stepped. The fsync and rename defined here
 * record each call in one list shared by the whole program and then do the real work, so a test of
 * write order has to empty that list first. The log checks rely on the messages the base fixture
 * collects.
 */
#include "basic/resources/text_system.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "basic/resources/xml_loader.h"
#include "engine/assets/data_stores.h"
#include "engine/xml/xml_record.h"
#include "resources_fixture.h"
#include "tests/support/every_field_record.h"

// What the record writes ask of the disk, seen by standing in for the C library's fsync and
// rename in this test program (calls from the library code linked into it land here too).
namespace resources_test {
// A static inside a function is built on first use, so a disk call made while other globals are
// still being set up finds a working list.
std::vector<std::string>& DiskCalls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace resources_test

// The descriptor is turned into a path through /proc while it is still open, since the number
// alone would say nothing in the list. The error_code form keeps a failed lookup from throwing
// into a C caller; the entry then just has no path.
extern "C" int fsync(int fd) {
    std::error_code ec;
    auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    resources_test::DiskCalls().push_back("fsync " + file.string());
    // The raw system call is needed here, because calling fsync by name would come straight back
    // into this function.
    return int(::syscall(SYS_fsync, fd));
}

// renameat is a different symbol, so it does not recurse, and AT_FDCWD on both sides resolves
// relative paths against the working folder as rename does.
extern "C" int rename(const char* from, const char* to) {
    resources_test::DiskCalls().push_back(std::string("rename ") + from + " " + to);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace resources_test {
namespace {

using engine::LogLevel;
using QORVA::Basic::TextSystem;
using QORVA::Basic::XMLLoader;
using Xml = TextSystem<XMLLoader>;
using test::Line;
using test::Sheet;

class TextTest : public ResourcesTest {
protected:
    // The base runs first because both folders are built from root. Only Persistent is created;
    // Packaged appears when a test writes into it.
    void SetUp() override {
        ResourcesTest::SetUp();
        std::filesystem::create_directories(root / "Persistent");
        engine::DataStores::SetPersistentDirectory(root / "Persistent");
        engine::DataStores::SetPackagedDirectory(root / "Packaged");
    }
    // The stores let go of both folders before the base deletes the tree that holds them.
    void TearDown() override {
        engine::DataStores::SetPersistentDirectory({});
        engine::DataStores::SetPackagedDirectory({});
        ResourcesTest::TearDown();
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison and not as an exception.
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

// Each value is one that a careless writer would lose: text outside ASCII next to markup
// characters, a negative number, and lists whose first element is empty and must still be counted.
TEST_F(TextTest, WrittenDocumentsReadBackEqual) {
    Sheet entry;
    entry.title = "你好 & <bye>";
    entry.done = true;
    entry.tiny = -3;
    // The largest 64-bit value needs all 64 bits; a detour through double, which holds 53, would
    // change it.
    entry.huge = UINT64_MAX;
    // 0.1 has no exact binary form, so equality after reading holds only if enough digits were
    // written.
    entry.ratio = 0.1;
    entry.shade = test::Shade::Green;
    entry.area = {1.0f, 2.0f, 3.0f, 4.0f};
    entry.tint = {0.5f, 0.25f, 1.0f, 1.0f};
    entry.head = {"top", 3, 0.5f, {"1", "2"}};
    entry.lines = {{}, {"<&>", -1, 2.0f, {""}}};
    entry.grid = {{}, {1.5f}};
    ASSERT_TRUE(Xml::WriteToPersistentPath("save.xml", &entry));
    std::string bytes = Read(root / "Persistent" / "save.xml");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: a byte-order mark before the declaration would fail it.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>", 0), 0u) << "no byte-order mark, utf-16 named";
    EXPECT_EQ(Xml::ReadFromPersistentPath<Sheet>("save.xml"), entry);
    EXPECT_EQ(Xml::ReadFromPersistentPath<Sheet>((root / "Persistent" / "save.xml").string()), entry)
        << "an absolute path replaces the folder";
    // Counts every entry in the folder, so it has to stand before bom.xml is written there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "Persistent"), {}), 1)
        << "no temporary file is left beside it";

    // A byte-order mark written by another tool is honoured.
    Write(root / "Persistent" / "bom.xml", "\xEF\xBB\xBF" + bytes);
    EXPECT_EQ(Xml::ReadFromPersistentPath<Sheet>("bom.xml"), entry);
}

// A null record or an empty path is refused with false, while a missing parent folder throws. In
// each case the earlier save.xml must keep its bytes and no half-made file may remain.
TEST_F(TextTest, FailedWritesLeaveTheStoreAsItWas) {
    Line entry{"kept", 1};
    ASSERT_TRUE(Xml::WriteToPersistentPath("save.xml", &entry));
    std::string before = Read(root / "Persistent" / "save.xml");
    EXPECT_FALSE(Xml::WriteToPersistentPath<Line>("save.xml", nullptr));
    EXPECT_FALSE(Xml::WriteToPersistentPath("", &entry));
    EXPECT_EQ(Read(root / "Persistent" / "save.xml"), before);

    EXPECT_THROW(Xml::WriteToPersistentPath("no/such/folder/save.xml", &entry), std::filesystem::filesystem_error);
    // The missing parents are not created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(root / "Persistent" / "no"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "Persistent"), {}), 1);
}

// The content is flushed under the temporary name first, otherwise a crash after the rename could
// leave save.xml naming incomplete data. The folder is flushed last, because the rename itself is
// a change to the folder and could be lost until then.
TEST_F(TextTest, AWriteReachesTheDiskBeforeItsNameAndTheNameAfterIt) {
    Line entry{"flushed", 2};
    // Earlier tests in the same process have added to the list, and the comparison below is
    // against the whole of it.
    DiskCalls().clear();
    ASSERT_TRUE(Xml::WriteToPersistentPath("save.xml", &entry));
    const std::string folder = (root / "Persistent").string(), file = folder + "/save.xml";
    const std::string temp = file + ".writing-" + std::to_string(::getpid());
    EXPECT_EQ(DiskCalls(),
              (std::vector<std::string>{"fsync " + temp, "rename " + temp + " " + file, "fsync " + folder}));
}

// A process id that no process has: a child that has exited and been reaped.
pid_t DeadProcess() {
    // The child leaves through _exit so that it does not run the test program's exit handlers or
    // flush its copied buffers. The wait matters too: an exited child that is not reaped still
    // occupies its process id.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A leftover is known by the pattern name.writing-pid together with a pid that no longer runs. The
// stale names include other.xml, so the sweep covers the whole folder and not just the file being
// written.
TEST_F(TextTest, AWriteRemovesWhatKilledWritersLeftInItsFolderOnly) {
    const auto folder = root / "Persistent";
    // The parent process serves as the living writer, since it is a different process that is
    // running during the test.
    const std::string dead = std::to_string(DeadProcess()), alive = std::to_string(::getppid());
    const std::vector<std::string> stale = {"save.xml.writing-" + dead, "other.xml.writing-" + dead};
    const std::vector<std::string> kept = {
        "save.xml.writing-" + alive,                        // another process writing right now
        "other.xml.writing-" + std::to_string(::getpid()),  // this process's own
        "notes.writing-" + dead + "x",                      // only looks like one
        ".writing-" + dead,
        "keep.xml",
    };
    for (auto& name : stale) Write(folder / name, "cut sh");
    for (auto& name : kept) Write(folder / name, "kept");
    // Same file name and same dead pid but a different folder, so only the place can save it.
    Write(root / "Elsewhere" / ("save.xml.writing-" + dead), "another folder");

    Line entry{"new", 1};
    ASSERT_TRUE(Xml::WriteToPersistentPath("save.xml", &entry));
    for (auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(root / "Elsewhere" / ("save.xml.writing-" + dead)));
    EXPECT_EQ(Xml::ReadFromPersistentPath<Line>("save.xml"), entry);
}

TEST_F(TextTest, WithoutADataFolderNothingIsWrittenBesideTheProgram) {
    // No XDG_DATA_HOME and no HOME: the system offers no per-application folder.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The text is copied before the variable is unset, because the pointer from getenv need not
    // stay valid afterwards. Further down xdg is only compared with null, to tell an unset
    // variable from an empty one.
    std::string oldXdg = xdg ? xdg : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // Takes back the folder the fixture set; otherwise the write would succeed there and the
    // environment would not matter.
    engine::DataStores::SetPersistentDirectory({});
    const std::filesystem::path here = std::filesystem::current_path();
    // A file left by an earlier failed run would make the existence check below fail for the wrong
    // reason.
    std::filesystem::remove(here / "cc-no-folder.xml");
    Line entry{"x", 1};
    EXPECT_THROW(Xml::WriteToPersistentPath("cc-no-folder.xml", &entry), std::filesystem::filesystem_error);
    EXPECT_FALSE(Xml::ReadFromPersistentPath<Line>("cc-no-folder.xml"));
    EXPECT_FALSE(std::filesystem::exists(here / "cc-no-folder.xml")) << "written into the working folder";
    ::setenv("HOME", home.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

// There are three outcomes: an empty path gives nothing silently, a missing file gives nothing
// with one warning, and malformed XML throws.
TEST_F(TextTest, ReadsOfMissingOrBrokenDocuments) {
    EXPECT_FALSE(Xml::ReadFromPersistentPath<Line>(""));
    EXPECT_FALSE(Xml::ReadFromResourcesPath<Line>(""));
    EXPECT_TRUE(logs.empty());
    EXPECT_FALSE(Xml::ReadFromPersistentPath<Line>("gone.xml"));
    EXPECT_EQ(Texts(LogLevel::Warning), (std::vector<std::string>{"ReadFromPersistentPath is error! path=" +
                                                                  (root / "Persistent" / "gone.xml").string()}));

    // The text stops inside the closing tag, as a write cut short would leave it.
    Write(root / "Persistent" / "cut.xml", "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Line><text>a</te");
    try {
        Xml::ReadFromPersistentPath<Line>("cut.xml");
        ADD_FAILURE() << "read";
    } catch (const engine::XmlError& e) {
        // The message has to carry the full path followed by a colon, so that the reader of a log
        // can find the broken file.
        EXPECT_NE(std::string(e.what()).find((root / "Persistent" / "cut.xml").string() + ": "), std::string::npos)
            << e.what();
    }
    // This one is well formed, so it does not throw; only its root element's name differs from the
    // record's.
    Write(root / "Persistent" / "other.xml", "<Other><text>a</text></Other>");
    EXPECT_FALSE(Xml::ReadFromPersistentPath<Line>("other.xml")) << "a document of another record holds no Line";
}

TEST_F(TextTest, ResourceReadsDropTheExtension) {
    WriteResource("Data/Entry.xml", "<Line><count>7</count></Line>");
    auto a = Xml::ReadFromResourcesPath<Line>("Data/Entry.xml");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->count, 7);
    // With and without .xml the same resource is found, so callers may pass either form.
    EXPECT_EQ(Xml::ReadFromResourcesPath<Line>("Data/Entry")->count, 7);
    EXPECT_FALSE(Xml::ReadFromResourcesPath<Line>("Data/None.xml"));
}

TEST_F(TextTest, PackagedReadsCallBackFromASteppedTask) {
    Write(root / "Packaged" / "Config" / "entry.xml", "<Line><text>packed</text></Line>");
    Write(root / "Packaged" / "broken.xml", "<Line>");
    std::vector<std::string> got;
    // The callback holds got by reference, so the tasks must finish while this test is still
    // running; the frame below sees to that.
    auto record = [&](std::optional<Line> e) { got.push_back(e ? e->text : "nothing"); };
    Xml::ReadFromSteamingAssetsPathAsync<Line>("Config/entry.xml", record);
    Xml::ReadFromSteamingAssetsPathAsync<Line>("missing.xml", record);
    Xml::ReadFromSteamingAssetsPathAsync<Line>("", record);
    Xml::ReadFromSteamingAssetsPathAsync<Line>("broken.xml", record);
    // Checked before any frame runs: the missing file is reported during the call itself, the
    // empty path is not reported, and nothing has been delivered yet.
    EXPECT_EQ(Texts(LogLevel::Warning),
              (std::vector<std::string>{"ReadFromSteamingAssetsPath() is error! path=missing.xml"}));
    EXPECT_TRUE(got.empty());
    RunFrames();
    EXPECT_EQ(got, (std::vector<std::string>{"packed"})) << "the broken document ends its task without a callback";
    auto errors = Texts(LogLevel::Error);
    // The parse failure happens inside a stepped task with no caller to catch it, so it appears as
    // one logged error and not as an exception.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((root / "Packaged").string() + "/broken.xml: "), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace resources_test
