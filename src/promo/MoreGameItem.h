#pragma once
// The catalogue records: one promoted game, and the configuration document that lists
// them. The server's document is the XML form of MoreGameConfig (see SerializerHelper):
// every field a child element of its own name, the games as repeated "MoreGameList"
// elements without a wrapper.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MoreGameItem {
    int32_t Id = 0;                 // 20000 and above: a built-in entry
    std::string Name;               // identity: text-table key, duplicate test
    std::string Icon;               // picture name of the icon (bundle, or "Moregame" sprites)
    std::string DescIcon;           // picture name of the promotional picture
    std::string LinkAndroid;        // Google Play package id (store link, installed test)
    std::string LinkAmazon;         // the same for the Amazon store build
    std::string LinkiOS;            // carried, unused here
    std::string LinkWP;             // Windows store product id, unused here
    std::string WSAPFN;             // Windows package family name, unused here
    int32_t Probability = 0;        // weight in the weighted choice
    bool IsHot = false;             // "new" badge in the list view

    static constexpr int32_t BuiltInIdStart = 20000;
    bool IsBuiltIn() const { return Id >= BuiltInIdStart; }

    static constexpr const char* XmlName = "MoreGameItem";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Id", s.Id);
        v("Name", s.Name);
        v("Icon", s.Icon);
        v("DescIcon", s.DescIcon);
        v("LinkAndroid", s.LinkAndroid);
        v("LinkAmazon", s.LinkAmazon);
        v("LinkiOS", s.LinkiOS);
        v("LinkWP", s.LinkWP);
        v("WSAPFN", s.WSAPFN);
        v("Probability", s.Probability);
        v("IsHot", s.IsHot);
    }
};

struct MoreGameConfig {
    int32_t Version = 0;            // a change triggers a new bundle download
    int32_t Kind1LunchCount = 0;    // copied to the preference "Kind1LunchCount"
    int32_t Kind0DayCount = 0;      // carried, unused
    // Never null; the assembled catalogue is this very list.
    std::shared_ptr<std::vector<MoreGameItem>> MoreGameList = std::make_shared<std::vector<MoreGameItem>>();

    static constexpr const char* XmlName = "MoreGameConfig";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Version", s.Version);
        v("Kind1LunchCount", s.Kind1LunchCount);
        v("Kind0DayCount", s.Kind0DayCount);
        v("MoreGameList", s.MoreGameList);
    }
};
