// The tour comparison between processors: a difference passes only when exactly that many
// pixels were allowed for that picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "driver/PictureDiff.h"

namespace {

namespace fs = std::filesystem;

// Each test gets two picture folders, a as the reference and b as the one compared with it. The
// helpers fill them, and compare() returns the number of problems while the wording stays in
// report_. The process id in the folder name keeps test programs running at the same time apart.
class PictureDiffTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("mapleday_picture_diff_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    // Tests in one process share the same folder name, so without this a later test would find the
    // pictures of an earlier one.
    void TearDown() override { fs::remove_all(root_); }

    // a 4x3 grey picture with the first `changed` pixels red
    void write(const char* side, const std::string& name, int changed = 0, int width = 4) {
        // The height is fixed at 3, so `changed` may be at most width * 3, which is 12 at the
        // default width; the loop below does not check it.
        std::vector<uint32_t> pixels(size_t(width) * 3, 0xff808080u);
        for (int i = 0; i < changed; ++i) pixels[size_t(i)] = 0xffff0000u;
        ASSERT_TRUE(engine::writePng((root_ / side / name).string(), width, 3, pixels.data()));
    }
    int compare(const driver::Allowances& allowed = {}) {
        // Cleared first, so that after several comparisons in one test the report holds only the
        // last.
        report_.str("");
        return driver::compareFolders(root_ / "a", root_ / "b", allowed, report_);
    }

    fs::path root_;
    std::ostringstream report_;
};

TEST_F(PictureDiffTest, SamePicturesAgree) {
    write("a", "one.png");
    write("b", "one.png");
    EXPECT_EQ(compare(), 0) << report_.str();
    EXPECT_NE(report_.str().find("one.png: 0 pixels differ"), std::string::npos);
}

TEST_F(PictureDiffTest, ADifferenceMustBeAllowedExactly) {
    write("a", "one.png");
    write("b", "one.png", 3);
    struct Case {
        driver::Allowances allowed;
        int problems;
    };
    // The pictures stay the same for every case, with 3 pixels differing; only the allowance
    // varies. In the last case the unallowed difference and the absent other.png count separately,
    // which makes 2.
    const std::vector<Case> cases = {
        {{}, 1},                  // not allowed
        {{{"one.png", 3}}, 0},    // allowed exactly
        {{{"one.png", 5}}, 1},    // a stale allowance: fewer differ than it says
        {{{"other.png", 3}}, 2},  // another picture's allowance, and that picture is missing
    };
    for (const auto& c : cases) EXPECT_EQ(compare(c.allowed), c.problems) << report_.str();
}

TEST_F(PictureDiffTest, MissingExtraOrResizedPicturesFail) {
    write("a", "kept.png");
    write("b", "kept.png", 0, 5);  // another size
    write("a", "lost.png");
    write("b", "new.png");
    // One problem for each name: kept.png is 4 wide in a and 5 in b, lost.png is only in a,
    // new.png only in b.
    EXPECT_EQ(compare(), 3) << report_.str();
    EXPECT_NE(report_.str().find("kept.png differs in size"), std::string::npos);
    EXPECT_NE(report_.str().find("lost.png missing"), std::string::npos);
    EXPECT_NE(report_.str().find("new.png only in"), std::string::npos);
}

// Two empty folders have no differing pixel, yet the result must be 1, or a tour that drew nothing
// would pass.
TEST_F(PictureDiffTest, AnEmptyReferenceIsNoAgreement) { EXPECT_EQ(compare(), 1); }

TEST_F(PictureDiffTest, AllowancesAreNamesAndCounts) {
    driver::Allowances allowed;
    std::string why;
    // Whole-line comments, trailing comments and blank lines are skipped, while a count of 0 is
    // still kept as an entry.
    ASSERT_TRUE(driver::parseAllowances("# why\nA.png 12  # pixman's rounding\n\nB.png 0\n",
                                        allowed, &why));
    EXPECT_EQ(allowed, (driver::Allowances{{"A.png", 12}, {"B.png", 0}}));
    for (const char* bad : {"A.png\n", "A.png twelve\n", "A.png -1\n", "A.png 1 2\n"}) {
        why.clear();
        EXPECT_FALSE(driver::parseAllowances(bad, allowed, &why)) << bad;
        EXPECT_EQ(why, "line 1: expected NAME COUNT") << bad;
    }
}

}  // namespace
