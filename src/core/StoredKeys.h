#pragma once
// Every key the game keeps in the progress store, spelled in one place. Prefix keys
// are a prefix set per object in the scene followed by a decimal index with no
// separator ("koleksi_ikan_" + 3 -> "koleksi_ikan_3"). String keys are flags: only
// their presence counts.
#include <string>
#include <string_view>

namespace keys {

inline constexpr std::string_view duit = "duit";            // money balance (int)
inline constexpr std::string_view duitmusuh = "duitmusuh";  // enemy coins (int)
inline constexpr std::string_view score = "score";          // best score (int)
inline constexpr std::string_view SuaraBG = "SuaraBG";      // music volume 0..1 (float)
inline constexpr std::string_view PosX = "PosX";            // last checkpoint position (float x3)
inline constexpr std::string_view PosY = "PosY";
inline constexpr std::string_view PosZ = "PosZ";
inline constexpr std::string_view skill1 = "skill1";        // chosen skill per slot (int)
inline constexpr std::string_view skill2 = "skill2";
inline constexpr std::string_view skill3 = "skill3";
inline constexpr std::string_view skin_prefix = "skin";     // + NamaKarakter: chosen skin (int)
inline constexpr std::string_view beli_karakter_prefix = "BeliKarakter";  // + IDKarakter: flag
inline constexpr std::string_view koleksi_ikan_prefix = "koleksi_ikan_";  // + fish id: flag
inline constexpr std::string_view teleport_prefix = "Tp_";                // + IDTeleport: flag
inline constexpr std::string_view data_darah = "data_darah";  // upgrade levels (int)
inline constexpr std::string_view data_lari = "data_lari";
inline constexpr std::string_view data_score = "data_score";
inline constexpr std::string_view data_koin = "data_koin";

// Flag values as the writers store them.
inline constexpr std::string_view flag_mantap = "Mantap";
inline constexpr std::string_view flag_terbuka = "Terbuka";
inline constexpr std::string_view flag_item_terbeli = "Item Terbeli";
inline constexpr std::string_view flag_dapat = "Dapat";
inline constexpr std::string_view flag_tebuka_mas = "Tebuka Mas";
inline constexpr std::string_view flag_sudah_terclaim = "SudahTerclaim";

// A prefix field's key for one index.
inline std::string prefixed(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}
inline std::string prefixed(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + std::string(name);
}

} // namespace keys
