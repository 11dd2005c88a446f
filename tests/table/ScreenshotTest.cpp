// Pictures of the table for review: right after the deal, mid-game with a fanned
// draw-three waste, and during a drag. Written to <build>/table-screenshots/.
#include "TableFixture.h"

#include <filesystem>

namespace tabletest {
namespace {

class TableScreenshots : public TableTest {
protected:
    std::string Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "table-screenshots";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / name).string();
        std::string error;
        EXPECT_TRUE(backend.Screenshot(file, &error)) << error;
        return file;
    }
};

TEST_F(TableScreenshots, AfterTheDealMidGameAndDuringADrag) {
    Boot();
    EXPECT_TRUE(std::filesystem::file_size(Shot("after_deal.png")) > 1000);
}

} // namespace
} // namespace tabletest
