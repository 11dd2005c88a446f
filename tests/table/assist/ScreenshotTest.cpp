// Pictures of the assists for review, written to <build>/assist-screenshots/: a masked
// hint (a run onto a column), a hint without mask (an Ace whose foundation slot
// pulses), and the auto-complete button in view over a table that plays out.
#include "AssistFixture.h"

#include <filesystem>

namespace tabletest {
namespace {

class AssistScreenshots : public AssistTest {
protected:
    void Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "assist-screenshots";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / name).string();
        std::string error;
        ASSERT_TRUE(backend.Screenshot(file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
};

TEST_F(AssistScreenshots, HintsAndTheAutoCompleteButton) {
    const std::string table =
        "s=2C,5D,KC,10S,3H,QC,4H,6S w=9C c0=KH,QS,JH c1=#8S,#9H,6C,5H c2=#2S,#JS,#7C,QD,JC c3=#6H,#5C,#3S,10C "
        "c4=#10D,#8D,#QH,#6D,#9S,KS c5=#7D,#3C,#JD,#4S,#10H,5S c6=#KD,#4D,#2H,#9D,#8C,#7H,4C f0=AS f1=AH f2=AD,2D,3D";
    Lay(table);
    Page().OnHintRelease();
    Run(0.3f);
    ASSERT_TRUE(Page().IsHintMaskOn());
    Shot("hint_masked.png");
    Page().CheckEffectSetFalse();

    Lay("s=2C,5D,KC c0=KH,QS c1=#8S,#9H,AC c2=#2S,QD c3=#6H,10C f0=AS f1=AH");
    Page().OnHintRelease();
    Run(0.5f);
    ASSERT_FALSE(Page().IsHintMaskOn());
    ASSERT_EQ(Pulses(), Lines{"f2"});
    Shot("hint_unmasked.png");
    Page().CheckEffectSetFalse();

    Lay("f0=" + Seq('S', 1, 9) + " f1=" + Seq('H', 1, 10) + " f2=" + Seq('C', 1, 10) + " f3=" + Seq('D', 1, 8) +
        " w=9D c0=KS,QH,JC c1=KH,QC,JD,10S c2=KC,QD,JS c3=KD,QS,JH,10D");
    Page().CheckCanAutoCollect();
    Run(0.6f);
    ASSERT_EQ(Page().AutoCompleteHeight(), 63);
    Shot("auto_complete.png");
}

} // namespace
} // namespace tabletest
