#pragma once
// WAV files recorded elsewhere (field recordings of the market, voice lines) become
// clips at the mixer's rate: any format SDL reads is converted to float, and more
// than two channels fold down to stereo.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lp::wav {

// nullopt with `error` set when the bytes are not a WAV file SDL can read.
std::optional<AudioClip> decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

} // namespace lp::wav
