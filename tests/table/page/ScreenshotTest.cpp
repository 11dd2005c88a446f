// Pictures of the table for review: right after the deal, mid-game with a fanned
// draw-three waste, and during a drag. Written to <build>/table-screenshots/.
#include "table/TableFixture.h"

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
    EXPECT_GT(std::filesystem::file_size(Shot("after_deal.png")), 1000u);

    // Mid-game, draw three: two draws fan the waste's top three.
    Data().cardMode = 3;
    Lay("s=2C,5D,KC,10S,3H,QC,4H,6S "
        "c0=KH,QS,JH,10C c1=#8S,#9H,6C,5H c2=#2S,#JS,#7C,QD,JC c3=#6H,#5C,#3S,9C,8H,7S "
        "c4=#10D,#8D,#QH,#6D,#9S,KS c5=#7D,#3C,#JD,#4S,#10H,5S c6=#KD,#4D,#2H,#9D,#8C,#7H,4C "
        "f0=AS f1=AH f2=AC f3=AD,2D,3D");
    Page().ClickCardBackToOpen(nullptr);
    Run(0.3f);
    Page().ClickCardBackToOpen(nullptr);
    Run(0.3f);
    EXPECT_GT(std::filesystem::file_size(Shot("mid_game_draw_three.png")), 1000u);

    // During a drag: the run of column 0 held by its Q, half-way to column 5.
    PokerCard* queen = Card("QS");
    const engine::Vec2 from = Grip(queen) + engine::Vec2{0, -30};
    backend.PointerDown(from);
    Step();
    for (int i = 1; i <= 4; ++i) {
        backend.PointerMove(from + engine::Vec2{60.0f * i, -12.0f * i});
        Step();
    }
    EXPECT_EQ(Page().SelectedCardsList.size(), 4u);
    EXPECT_GT(std::filesystem::file_size(Shot("during_drag.png")), 1000u);
    backend.PointerUp(from + engine::Vec2{240, -48});
    Step();
}

} // namespace
} // namespace tabletest
