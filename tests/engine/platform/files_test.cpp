// The platform's file access: reading by name, listing through a package's index (and refusing
// to list a folder that no index covers, as a phone must), replacing a file in one step, links
// that lead out of a folder, and how names join.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/text_asset.h"
#include "engine/platform/files.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using Names = std::vector<std::string>;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter gives each test in this process its own folder, ending in -0, -1 and so on,
        // while the process id separates programs that run at the same time.
        static int counter = 0;
        root = fs::temp_directory_path() / ("cc-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root);
    }
    void TearDown() override {
        // The refusal and the store's roots are shared by the process and would leak into later
        // tests. The roots are reset before the folder they may point into is removed.
        Files::RefuseFolderListing(false);
        engine::ResourceStore::Instance().ResetRoots();
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root / rel).parent_path());
        // Binary mode keeps \r\n and other bytes as given. The temporary stream closes at the end
        // of the statement, so the file is complete before a test reads it.
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    // The empty name is handled apart because root / "" would add a trailing slash.
    std::string At(const std::string& rel = "") const { return rel.empty() ? root.string() : (root / rel).string(); }

    fs::path root;
};

TEST_F(FilesTest, ReadGivesTheExactBytesAndNothingForWhatIsNoFile) {
    const std::string bytes("a\0b\r\n\xff", 6);
    Write("data.bin", bytes);
    Write("empty.txt", "");
    EXPECT_EQ(Files::Read(At("data.bin")), bytes);
    // An empty file gives an empty string, not nullopt, so callers can tell it from a missing one.
    EXPECT_EQ(Files::Read(At("empty.txt")), "");
    EXPECT_EQ(Files::Read(At("missing.txt")), std::nullopt);
    EXPECT_EQ(Files::Read(At()), std::nullopt) << "a folder is no file";
    EXPECT_TRUE(Files::IsFile(At("empty.txt")));
    EXPECT_FALSE(Files::IsFile(At()));
    EXPECT_TRUE(Files::IsFolder(At()));
}

TEST_F(FilesTest, AFolderInAPackageIsListedFromTheIndexAlone) {
    // On disk but not in the index: a phone could open it by name, never find it by listing.
    Write("pkg/Resources/Lines/Hidden.txt", "x");
    Write("pkg/Resources/Lines/A.txt", "a");
    Write("pkg/Resources/Lines/Deep/B.txt", "b");
    // The index is deliberately uneven: mixed line endings, unsorted names and a blank line.
    // Linesmith shares its first letters with Lines and must not be listed under it. Neither C.txt
    // nor build.json exists on disk, so finding them proves that the index is the source.
    Write("pkg/assets.index",
          "Resources/Lines/Deep/B.txt\r\nResources/Lines/A.txt\nResources/Linesmith/C.txt\nScenes/build.json\n\n");
    Files::RefuseFolderListing(true);  // listing the folders themselves would be an error
    struct Case {
        std::string folder;
        Names files;
    } cases[] = {
        {"pkg/Resources/Lines", {"A.txt", "Deep/B.txt"}},
        {"pkg/Resources/Lines/", {"A.txt", "Deep/B.txt"}},
        {"pkg/Resources/Lines/Deep", {"B.txt"}},
        {"pkg/Resources", {"Lines/A.txt", "Lines/Deep/B.txt", "Linesmith/C.txt"}},
        {"pkg",
         {"Resources/Lines/A.txt", "Resources/Lines/Deep/B.txt", "Resources/Linesmith/C.txt", "Scenes/build.json"}},
        {"pkg/Resources/Nothing", {}},
    };
    // Names come back sorted and relative to the folder asked for: Resources/Lines/Deep/B.txt is
    // "Deep/B.txt" under Lines and "B.txt" under Deep. The index may lie several folders above.
    for (const auto& c : cases) EXPECT_EQ(Files::List(At(c.folder)), c.files) << c.folder;

    // The resource store sees the same: the hidden file is never listed, yet loads by path.
    engine::ResourceStore& store = engine::ResourceStore::Instance();
    store.SetRoots({At("pkg/Resources")});
    // The store's names keep the folder asked for and lose the extension, so "A.txt" from
    // Files::List is "Lines/A" here.
    EXPECT_EQ(store.List(engine::TextAsset::Kind(), "Lines"), (Names{"Lines/A", "Lines/Deep/B"}));
    EXPECT_NE(store.Load<engine::TextAsset>("Lines/Hidden"), nullptr);
}

TEST_F(FilesTest, AFolderNoIndexCoversIsListedOnlyWhereListingIsAllowed) {
    Write("loose/b/c.txt", "c");
    Write("loose/a.txt", "a");
    EXPECT_EQ(Files::List(At("loose")), (Names{"a.txt", "b/c.txt"}));
    // Where listing is allowed, a missing folder counts as empty and is no error.
    EXPECT_EQ(Files::List(At("missing")), Names{});

    Files::RefuseFolderListing(true);
    // Caught by hand instead of with EXPECT_THROW because the message is examined too: it must
    // name both the index file and the folder.
    try {
        Files::List(At("loose"));
        ADD_FAILURE() << "listing a folder without an index must fail while listing is refused";
    } catch (const engine::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("assets.index"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("loose"), std::string::npos) << "names the folder: " << e.what();
    }
    engine::ResourceStore& store = engine::ResourceStore::Instance();
    store.SetRoots({At("loose")});
    EXPECT_THROW(store.List(engine::TextAsset::Kind(), ""), engine::AssetError) << "the store says so, too";
}

TEST_F(FilesTest, WriteReplacingSwapsTheWholeFileAndLeavesNothingBeside) {
    // The old content is longer than the new, so overwriting in place without truncating would
    // leave a visible tail.
    Write("save.xml", "old and longer");
    Files::WriteReplacing(At("save.xml"), "new", "Saving");
    EXPECT_EQ(Files::Read(At("save.xml")), "new");
    EXPECT_EQ(Files::List(At()), Names{"save.xml"}) << "the file written beside it is gone";
    try {
        Files::WriteReplacing(At("no/such/folder/save.xml"), "x", "Saving");
        ADD_FAILURE() << "a missing folder must fail";
    } catch (const engine::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Saving: cannot create"), std::string::npos) << e.what();
        // The error carries the path the caller asked for, not that of the file written beside it.
        EXPECT_EQ(e.path1(), At("no/such/folder/save.xml"));
    }
}

TEST_F(FilesTest, ALinkOutOfAFolderIsSeenForWhatItIs) {
    Write("outside/secret.txt", "s");
    Write("inside/own.txt", "o");
    // The target is an absolute path; a relative one would be resolved from the folder that holds
    // the link.
    fs::create_symlink(root / "outside/secret.txt", root / "inside/link.txt");
    EXPECT_TRUE(Files::InsideFolder(At("inside/own.txt"), At("inside")));
    // The link's name lies inside the folder but its target does not, and the target decides.
    EXPECT_FALSE(Files::InsideFolder(At("inside/link.txt"), At("inside")));
    EXPECT_EQ(Files::Identity(At("inside/link.txt")), At("outside/secret.txt"));
}

TEST(FilesNames, JoinKeepsOneSlashAndLetsAnAbsoluteNameStand) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"Resources", "Girls/A.json", "Resources/Girls/A.json"},
        {"Resources/", "A.json", "Resources/A.json"},
        {"", "assets.index", "assets.index"},
        {"/data/app", "/abs/file", "/abs/file"},
        {"/", "etc", "/etc"},
    };
    // A slash is added just where one is missing: "Resources/" and "/" already end in one, and an
    // empty folder adds none. A name that starts with a slash replaces the folder altogether.
    for (const auto& c : cases) EXPECT_EQ(Files::Join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

}  // namespace
