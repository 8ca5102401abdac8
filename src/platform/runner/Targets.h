#pragma once
// How input scripts and dumps name things in the live scene:
//   "Canvas/HUD/Money"          an entity path from the scene root
//   "Player#KolvekDevKontrol3D" that behaviour on that entity
//   "#GameSystem"               the first behaviour of that type in scene order
//   "#GameSystem.Teks_Uang"     a field of it (records, lists [i], vectors .x, references)
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

#include <optional>
#include <string>

namespace lp::runner {

struct Target {
    Entity* entity = nullptr;
    Behaviour* behaviour = nullptr;
    std::string error;
};

// "PATH", "PATH#Type" or "#Type".
Target resolve_target(std::string_view text);
// Splits "TARGET.field.path" after the type: {"TARGET", "field.path"}.
std::pair<std::string, std::string> split_field(std::string_view text);
// The reflected place a "TARGET.field" names.
reflect::FieldCursor resolve_field(std::string_view text, std::string& error);

// What a player reads: the text of a label or text input, or of one held in a field.
std::optional<std::string> read_text(std::string_view target, std::string& error);
// Every active label in the scene, by entity path.
std::vector<std::pair<std::string, std::string>> active_label_texts();

} // namespace lp::runner
