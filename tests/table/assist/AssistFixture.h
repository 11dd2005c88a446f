#pragma once
// The table fixture with what the assist tests share: whole decks written as runs of
// cards, the dialogs the page asked for, and a look at the hint display.
#include "table/TableFixture.h"

#include <algorithm>

#include "card/effects/ScaleEff.h"
#include "table/UndoPlayer.h"

namespace tabletest {

using Lines = std::vector<std::string>;

class AssistTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Boot();
    }

    // "AS,2S,...,10S": the cards from..to of one suit, in the short form of Lay.
    static std::string Seq(char suit, int from, int to) {
        static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        std::string out;
        for (int n = from; n <= to; ++n) out += (n > from ? "," : "") + std::string(ranks[n]) + suit;
        return out;
    }
    void Mode(int scoreMode, int cardMode = 1) {
        Data().scoreMode = scoreMode;
        Data().cardMode = cardMode;
        Page().score = scoreMode == 3 ? -52 : 0;
        Data().score = Page().score;
        Page().ShowScore();
    }
    int Requests(const std::string& name) {
        const auto& r = Page().RequestedDialogs;
        return static_cast<int>(std::count(r.begin(), r.end(), name));
    }
    void CloseDialogs() {
        const auto open = Pop::PopList;
        for (Pop* p : open) p->Close();
        Step();
    }
    // Names of the hint copies under "checkstoreage" (not yet destroyed).
    Lines Copies() {
        Lines out;
        engine::Node* box = Page().checkTransform;
        for (int i = 0; i < box->ChildCount(); ++i)
            if (!box->GetChild(i)->IsDestroying()) out.push_back(box->GetChild(i)->name);
        return out;
    }
    // The pulses on: "c2" for column slot 2, "f0" for foundation slot 0, "recycle".
    Lines Pulses() {
        Lines out;
        for (size_t c = 0; c < Page().CardAreaEffs.size(); ++c)
            if (Page().CardAreaEffs[c]->enabled()) out.push_back("c" + std::to_string(c));
        for (size_t f = 0; f < Page().CollectAreaEffs.size(); ++f)
            if (Page().CollectAreaEffs[f]->enabled()) out.push_back("f" + std::to_string(f));
        if (Page().btnResetBackCardsEff->enabled()) out.push_back("recycle");
        return out;
    }
    // The undo button, once its cool-down has run out.
    void Undo() {
        while (Page().popStepTime > 0) Step();
        Page().OnPopStepRelease();
    }
};

} // namespace tabletest
