#pragma once
// The text store of the edit box: UTF-16 text of at most 65,534 units that measures itself in the
// font it is drawn with. One analysis of the whole text as one line (platform/TextLayout.h: the
// same walk that draws it) gives the caret's x at every position, the position under an x and the
// word stops; it is made lazily, the first time a measurement is asked after the text or the font
// changed. Without a font no analysis can be made: every x is then 0, hit tests fail and word
// moves stay where they are, while storing and editing go on.
//
// Positions are UTF-16 units from 0 to the text's length. The editing operations keep surrogate
// pairs whole: a character step, a removal or a replacement takes both units of a pair, and a
// typed pair is stored only when both of its units fit. The text never holds a NUL, which would
// hide everything after it when drawn.
#include "gui/HResult.h"
#include "platform/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

struct DXUTFontNode;
namespace platform {
class Font;
}  // namespace platform

class CUniBuffer {
public:
    // The largest storage, in units with the terminator: a text holds at most one fewer.
    static constexpr int kMaxBufferSize = 0xFFFF;
    static constexpr int kMaxTextSize = kMaxBufferSize - 1;

    explicit CUniBuffer(int initialSize = 1);

    // The storage in units, the terminator included. -1 grows it: to twice its size (256 for a
    // buffer without storage), or to twice the size asked for when that is more, at most
    // kMaxBufferSize. False when it is at the largest size already or the memory cannot be had.
    bool SetBufferSize(int size);
    int GetBufferSize() const { return bufferSize_; }

    const std::u16string& GetText() const { return text_; }
    int GetTextSize() const { return static_cast<int>(text_.size()); }
    // The unit at the index; 0 outside the text.
    char16_t GetChar(int index) const;

    void Clear();
    // The text up to its first NUL; false, and the text kept, when it is longer than kMaxTextSize.
    bool SetText(std::u16string_view text);
    // False for an index outside 0 ... length, for NUL, when the text is full, for a high
    // surrogate without room for its partner, and for a low surrogate that does not complete a
    // pair (the unit before the index is not a high surrogate waiting for one).
    bool InsertChar(int index, char16_t unit);
    // Removes the character at the index (both units of a surrogate pair); false outside the text.
    bool RemoveChar(int index);
    // Removes the units from first up to last, both held to the text.
    void RemoveRange(int first, int last);
    // Puts the unit in place of the character at the index (typing in overwrite mode); false
    // where InsertChar would refuse the unit or outside the text.
    bool ReplaceChar(int index, char16_t unit);
    // The text up to its first NUL; false, and nothing inserted, for an index past the length or
    // when the result would be longer than kMaxTextSize.
    bool InsertString(int index, std::u16string_view text);

    // The position one character before (after) the given one, held to 0 ... length.
    int PriorCharPos(int position) const;
    int NextCharPos(int position) const;

    // The font the text is measured in; a new one asks for a new analysis.
    void SetFontNode(DXUTFontNode* node);
    DXUTFontNode* GetFontNode() const { return fontNode_; }

    // Measures the text in the font; E_FAIL without a font.
    HRESULT Analyse();
    // The x of the position's leading edge, or of its character's trailing edge; the end of the
    // text has both at the width of the text. x := 0 first; E_INVALIDARG for a position outside
    // 0 ... length, and the failure of the analysis.
    HRESULT CPtoX(int position, bool trailing, int* x);
    // The character under x and whether x lies in its trailing half: left of the text the first
    // character, leading; right of it the last, trailing; an empty text gives 0, leading.
    HRESULT XtoCP(int x, int* position, bool* trailing);
    // The word stop before (after) the position: the start of the word the position is in or of
    // the one before it; the start of the next word, or the end of the text. Without an analysis
    // the result is the position itself.
    void GetPriorItemPos(int position, int* result);
    void GetNextItemPos(int position, int* result);

private:
    bool EnsureAnalysis();
    platform::Font* CurrentFont() const;
    void Changed() { analysisRequired_ = true; }
    // The room for more units is there, growing the storage when it is not.
    bool Reserve(int length);

    std::u16string text_;
    int bufferSize_ = 0;
    DXUTFontNode* fontNode_ = nullptr;
    bool analysisRequired_ = true;
    const platform::Font* analysedFont_ = nullptr;
    platform::CaretEdges edges_;
    // One entry per unit and one for the end of the text.
    std::vector<platform::CharAttributes> attributes_;
};
