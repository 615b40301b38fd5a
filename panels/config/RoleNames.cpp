/*
 * Turns role numbers and channel positions into the text the configuration panel shows. Both role
 * tables are indexed directly by role number and read through one bounds-checked lookup, so a
 * number from a damaged setting still yields a caption. Channel letters come from a separate
 * string, and the layout decides whether a letter goes before the name, after it or nowhere.
 * Nothing here keeps state.
 */
#include "panels/config/RoleNames.h"

#include "settingmodel/OutputRoles.h"

namespace panels {

// The row's place is its role number, so rows can't be reordered. An empty name also has an
// effect: SteppedInputRole passes over such a role.
const std::array<std::string_view, kInputRoleNameCount> InputRoleNames = {
    "      Not_used     ", //  0
    "    Front L Full   ", //  1
    "   Front L Tweeter ", //  2
    "  Front L Midrange ", //  3
    "   Front L Woofer  ", //  4
    "    Front R Full   ", //  5
    "   Front R Tweeter ", //  6
    "  Front R Midrange ", //  7
    "   Front R Woofer  ", //  8
    "     Rear L Full   ", //  9
    "   Rear L Tweeter  ", // 10
    "   Rear L Woofer   ", // 11
    "    Rear R Full    ", // 12
    "   Rear R Tweeter  ", // 13
    "   Rear R Woofer   ", // 14
    "     Center Full   ", // 15
    "   Center Tweeter  ", // 16
    "   Center Woofer   ", // 17
    "     Subwoofer1    ", // 18
    "     Subwoofer2    ", // 19
    "",                    // 20, never offered
    "      Optical L    ", // 21
    "      Optical R    ", // 22
};

// The numbering differs from the input table: role 9 is Center Full here but Rear L Full there. A
// dropped row would still compile, shifting later names and leaving the last one empty.
const std::array<std::string_view, kOutputRoleNameCount> OutputRoleNames = {
    "       Not_used    ", //  0
    "    Front L Full   ", //  1
    "   Front L Tweeter ", //  2
    "    Front L Mid    ", //  3
    "   Front L Woofer  ", //  4
    "    Front R Full   ", //  5
    "   Front R Tweeter ", //  6
    "    Front R Mid    ", //  7
    "   Front R Woofer  ", //  8
    "     Center Full   ", //  9
    "   Center Tweeter  ", // 10
    "   Center Woofer   ", // 11
    "    Rear L Full    ", // 12
    "   Rear L Tweeter  ", // 13
    "    Rear L Mid     ", // 14
    "   Rear L Woofer   ", // 15
    "    Rear R Full    ", // 16
    "   Rear R Tweeter  ", // 17
    "    Rear R Mid     ", // 18
    "   Rear R Woofer   ", // 19
    "     Rear Fill     ", // 20
    "     Subwoofer 1   ", // 21
    "     Subwoofer 2   ", // 22
    "      LineOut ",      // 23
    "    LineOut Sub ",    // 24
    "      Out Full ",     // 25
    "      Out Sub ",      // 26
};

namespace {

template <std::size_t N>
QString NameIn(const std::array<std::string_view, N>& table, int32_t role)
{
    // The sign is tested before the cast, since a negative role would become a huge index.
    const std::string_view name = role >= 0 && role < int32_t(N) ? table[std::size_t(role)] : table[0];
    // The length is passed because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

constexpr std::string_view kChannelLetters = "ABCDEFGHIJKL";

QString LetterAt(int p)
{
    return p >= 0 && p < int(kChannelLetters.size()) ? QString(QChar::fromLatin1(kChannelLetters[std::size_t(p)]))
                                                     : QString();
}

} // namespace

QString InputRoleName(int32_t role)
{
    return NameIn(InputRoleNames, role);
}

QString OutputRoleName(int32_t role)
{
    return NameIn(OutputRoleNames, role);
}

QString ChannelLetterPrefix(int layout, int p)
{
    return layout == settingmodel::kSpeakerRoleLayout ? LetterAt(p) : QString();
}

QString ChannelLetterSuffix(int layout, int p)
{
    // Letters restart here: position 6 gives 6 - 5 = 1, "B ".
    if (layout == settingmodel::kLineOutRoleLayout && p >= 5)
        return LetterAt(p - 5) + QLatin1Char(' ');
    // Letters don't restart in this layout: position 5 gives "F ".
    if (layout == settingmodel::kFullSubRoleLayout && p >= 4)
        return LetterAt(p) + QLatin1Char(' ');
    return {};
}

} // namespace panels
