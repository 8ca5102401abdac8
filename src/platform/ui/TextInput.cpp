/*
 * Edits a field's text from pieces of typing while it has focus. focus and blur flip one flag and
 * tell the UI system only when it really changes. apply does nothing without that flag; with it,
 * it appends the whole characters of an insert up to the limit, takes one character off on
 * backspace, or raises the submit event. Edits are made at the end of the text, so no caret
 * position is kept.
 */
#include "platform/ui/TextInput.h"

#include "platform/ui/UiSystem.h"

namespace lp {
namespace {

// Length of the UTF-8 sequence starting with byte b, 0 for a byte that cannot start one.
std::size_t sequence_length(unsigned char b) {
    if (b < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and bytes above F4 would pass U+10FFFF, so both
    // fall through to 0 like continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Whole, printable characters of `in` as (start, length) pieces; broken sequences and
// control characters are dropped.
std::vector<std::string_view> characters(std::string_view in) {
    // The pieces point into `in` and are valid only while its bytes are.
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < in.size();) {
        auto b = static_cast<unsigned char>(in[i]);
        std::size_t n = sequence_length(b);
        // The length test comes first, so the reads of later bytes stay inside the input.
        bool ok = n > 0 && i + n <= in.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (ok && n == 3) { // no overlong forms, no surrogate halves
            auto b1 = static_cast<unsigned char>(in[i + 1]);
            ok = !(b == 0xE0 && b1 < 0xA0) && !(b == 0xED && b1 >= 0xA0);
        }
        // Four bytes must give U+10000 to U+10FFFF: F0 needs a second byte of at least 90, F4 one
        // below 90.
        if (ok && n == 4) {
            auto b1 = static_cast<unsigned char>(in[i + 1]);
            ok = !(b == 0xF0 && b1 < 0x90) && !(b == 0xF4 && b1 >= 0x90);
        }
        if (!ok) {
            // Skips one byte, not n, so that a good character after a broken start survives: E2
            // followed by 'a' loses only E2.
            ++i;
            continue;
        }
        bool control = n == 1 && (b < 0x20 || b == 0x7F);
        if (!control) out.push_back(in.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t count_characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

void TextInput::focus() {
    if (focused_ || !interactable || !is_active_and_enabled()) return;
    focused_ = true;
    ui::focus_changed(this, true);
}

void TextInput::blur() {
    if (!focused_) return;
    focused_ = false;
    ui::focus_changed(this, false);
}

void TextInput::set_interactable(bool on) {
    interactable = on;
    // apply looks at the focus flag and not at `interactable`, so typing stops only if focus goes
    // too.
    if (!on) blur();
}

void TextInput::apply(const TextEdit& edit) {
    if (!focused_) return;
    switch (edit.kind) {
    case TextEdit::Kind::insert: {
        std::size_t have = count_characters(text);
        std::string before = text;
        for (std::string_view ch : characters(edit.text)) {
            // Tested before each character, so a long piece is cut between characters. Text
            // already over the limit is not shortened; it just takes no more.
            if (character_limit > 0 && have >= static_cast<std::size_t>(character_limit)) break;
            text += ch;
            ++have;
        }
        // One event for the whole piece, and none if filtering or the limit left nothing to add.
        if (text != before) on_changed.raise(Value{text});
        break;
    }
    case TextEdit::Kind::backspace: {
        if (text.empty()) break;
        std::size_t cut = text.size() - 1;
        // Goes back over continuation bytes to the lead byte, so a two-byte character (C3 A9) goes
        // as a whole.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.erase(cut);
        on_changed.raise(Value{text});
        break;
    }
    case TextEdit::Kind::submit:
        on_submit.raise(Value{text});
        break;
    }
}

} // namespace lp

LP_BEHAVIOUR(lp::TextInput, lp::Label) {
    c.field<&lp::TextInput::placeholder>("placeholder");
    c.field<&lp::TextInput::placeholder_color>("placeholder_color");
    c.field<&lp::TextInput::character_limit>("character_limit");
    c.field<&lp::TextInput::interactable>("interactable");
    c.field<&lp::TextInput::on_changed>("on_changed");
    c.field<&lp::TextInput::on_submit>("on_submit");
    c.op<&lp::TextInput::focus>("focus");
    c.op<&lp::TextInput::blur>("blur");
    c.op<&lp::TextInput::set_interactable>("set_interactable");
}
