/*
 * Stores edit text and answers questions about caret positions and words from a cached analysis.
 * Edits check their arguments and the room first, then change the text and call Changed, which
 * only marks the analysis stale. The measuring methods go through EnsureAnalysis, which rebuilds
 * the edges and word attributes when the text, the node or the node's font differs from what was
 * analysed. A new editing method must call Changed too, or the cached arrays no longer match the
 * text.
 */
#include "gui/CUniBuffer.h"

#include "gui/CDXUTDialogResourceManager.h"
#include "platform/Font.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Tabs are measured as drawn: the dialog draws text with expanded tabs.
constexpr unsigned kMeasureFormat = platform::dt::ExpandTabs;
constexpr int kFirstStorage = 256;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Without a NUL, find gives npos and substr keeps the whole text.
std::u16string_view UpToNul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

}  // namespace

CUniBuffer::CUniBuffer(int initialSize) {
    // A size of 0 or less leaves the buffer without storage until the first text needs it.
    if (initialSize > 0) SetBufferSize(initialSize);
}

bool CUniBuffer::SetBufferSize(int size) {
    if (bufferSize_ >= kMaxBufferSize) return false;
    const int64_t twice = int64_t{2} * bufferSize_;
    int64_t wanted = int64_t{2} * size;
    // From 256 units, asking for 257 gives 512, since that is less than twice the present size,
    // while asking for 600 gives 1200.
    if (size < 0 || size < twice) wanted = bufferSize_ == 0 ? kFirstStorage : twice;
    const int newSize = static_cast<int>(std::min<int64_t>(wanted, kMaxBufferSize));
    try {
        // One fewer than the size, because the string keeps room for its own terminator.
        text_.reserve(static_cast<size_t>(std::max(newSize - 1, 0)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only after the reservation succeeds, so a failure leaves the recorded size true.
    bufferSize_ = newSize;
    return true;
}

bool CUniBuffer::Reserve(int length) {
    if (length + 1 <= bufferSize_) return true;
    // The second test is needed because growth can succeed and still stop at the largest size,
    // short of the length asked for.
    return SetBufferSize(length + 1) && length + 1 <= bufferSize_;
}

// Giving 0 outside the text lets the surrogate tests look at neighbours of an index without
// checking bounds.
char16_t CUniBuffer::GetChar(int index) const {
    return index >= 0 && index < GetTextSize() ? text_[static_cast<size_t>(index)] : u'\0';
}

void CUniBuffer::Clear() {
    text_.clear();
    Changed();
}

bool CUniBuffer::SetText(std::u16string_view text) {
    text = UpToNul(text);
    // The length is checked before it is narrowed to int, and the old text stays until the storage
    // is there.
    if (text.size() > size_t{kMaxTextSize} || !Reserve(static_cast<int>(text.size()))) return false;
    text_.assign(text);
    Changed();
    return true;
}

bool CUniBuffer::InsertChar(int index, char16_t unit) {
    const int length = GetTextSize();
    if (index < 0 || index > length || unit == u'\0') return false;
    // A high surrogate claims room for its partner too: at 65,533 units an ordinary unit still
    // fits, but a high surrogate is refused.
    const int room = IsHighSurrogate(unit) ? 2 : 1;
    if (length + room > kMaxTextSize) return false;
    // The second half of the test refuses a low surrogate between the two units of a whole pair.
    // At index 0 the unit before reads as 0, so it is refused there as well.
    if (IsLowSurrogate(unit) && !(IsHighSurrogate(GetChar(index - 1)) && !IsLowSurrogate(GetChar(index)))) {
        return false;
    }
    if (!Reserve(length + 1)) return false;
    text_.insert(text_.begin() + index, unit);
    Changed();
    return true;
}

bool CUniBuffer::RemoveChar(int index) {
    if (index < 0 || index >= GetTextSize()) return false;
    RemoveRange(index, NextCharPos(index));
    return true;
}

void CUniBuffer::RemoveRange(int first, int last) {
    first = std::clamp(first, 0, GetTextSize());
    // Held to no less than first, so a reversed range removes nothing.
    last = std::clamp(last, first, GetTextSize());
    if (first == last) return;
    text_.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    Changed();
}

bool CUniBuffer::ReplaceChar(int index, char16_t unit) {
    const int length = GetTextSize();
    if (index < 0 || index >= length || unit == u'\0' || IsLowSurrogate(unit)) return false;
    const int removed = NextCharPos(index) - index;
    // Only a high surrogate can make the text longer in the end, by its partner. The replacement
    // itself puts one unit for one or two, so no storage is reserved.
    if (IsHighSurrogate(unit) && length - removed + 2 > kMaxTextSize) return false;
    text_.replace(static_cast<size_t>(index), static_cast<size_t>(removed), 1, unit);
    Changed();
    return true;
}

bool CUniBuffer::InsertString(int index, std::u16string_view text) {
    text = UpToNul(text);
    const int length = GetTextSize();
    // The text's own size is tested first, so that the cast and the sum below cannot overflow.
    if (index < 0 || index > length || text.size() > size_t{kMaxTextSize} ||
        length + static_cast<int>(text.size()) > kMaxTextSize) {
        return false;
    }
    if (!Reserve(length + static_cast<int>(text.size()))) return false;
    text_.insert(static_cast<size_t>(index), text);
    Changed();
    return true;
}

int CUniBuffer::PriorCharPos(int position) const {
    position = std::clamp(position, 0, GetTextSize());
    // With a pair at 1 and 2, position 3 steps back to 1 rather than between its units.
    if (position >= 2 && IsLowSurrogate(GetChar(position - 1)) && IsHighSurrogate(GetChar(position - 2))) {
        return position - 2;
    }
    return std::max(position - 1, 0);
}

int CUniBuffer::NextCharPos(int position) const {
    position = std::clamp(position, 0, GetTextSize());
    if (IsHighSurrogate(GetChar(position)) && IsLowSurrogate(GetChar(position + 1))) return position + 2;
    return std::min(position + 1, GetTextSize());
}

void CUniBuffer::SetFontNode(DXUTFontNode* node) {
    // Setting the same node again keeps the analysis.
    if (node != fontNode_) Changed();
    fontNode_ = node;
}

platform::Font* CUniBuffer::CurrentFont() const { return fontNode_ ? fontNode_->font.get() : nullptr; }

HRESULT CUniBuffer::Analyse() {
    platform::Font* font = CurrentFont();
    if (!font) return E_FAIL;
    edges_ = platform::MeasureLine(*font, text_, kMeasureFormat);
    attributes_ = platform::AnalyseWords(text_);
    attributes_.push_back({true, false});  // the end of the text
    analysedFont_ = font;
    analysisRequired_ = false;
    return S_OK;
}

// The font of a node is made anew with each device, so a different font object means new metrics.
bool CUniBuffer::EnsureAnalysis() {
    // The last test keeps a missing font from matching an analysis never made, as both pointers
    // would be null.
    if (!analysisRequired_ && CurrentFont() == analysedFont_ && analysedFont_) return true;
    return !FAILED(Analyse());
}

HRESULT CUniBuffer::CPtoX(int position, bool trailing, int* x) {
    if (!x) return E_INVALIDARG;
    *x = 0;
    if (position < 0 || position > GetTextSize()) return E_INVALIDARG;
    if (!EnsureAnalysis()) return E_FAIL;
    // The end is no unit and has no edges of its own, so it takes the width of the line.
    if (position == GetTextSize()) {
        *x = edges_.width;
    } else {
        const auto at = static_cast<size_t>(position);
        *x = trailing ? edges_.trailing[at] : edges_.leading[at];
    }
    return S_OK;
}

HRESULT CUniBuffer::XtoCP(int x, int* position, bool* trailing) {
    if (!position || !trailing) return E_INVALIDARG;
    *position = 0;
    *trailing = false;
    if (!EnsureAnalysis()) return E_FAIL;
    const platform::CaretHit hit = platform::HitTest(edges_, x);
    *position = hit.position;
    *trailing = hit.trailing;
    return S_OK;
}

void CUniBuffer::GetPriorItemPos(int position, int* result) {
    if (!result) return;
    *result = position;
    if (!EnsureAnalysis()) return;
    const int count = static_cast<int>(attributes_.size());
    // Starts one before the position, so a caret at a word's start goes on to an earlier stop. In
    // "ab cd", position 4 finds the c at 3. The loop ends above 0 because it reads the entry
    // before.
    for (int i = std::min(std::clamp(position, 0, GetTextSize()) - 1, count - 1); i > 0; --i) {
        const platform::CharAttributes& here = attributes_[static_cast<size_t>(i)];
        if (here.wordStop || (!here.whiteSpace && attributes_[static_cast<size_t>(i) - 1].whiteSpace)) {
            *result = i;
            return;
        }
    }
    *result = 0;
}

void CUniBuffer::GetNextItemPos(int position, int* result) {
    if (!result) return;
    *result = position;
    if (!EnsureAnalysis()) return;
    const int count = static_cast<int>(attributes_.size());
    // Stops short of the end entry so that reading the entry after i stays in bounds; when nothing
    // is found the result is the text's length.
    for (int i = std::clamp(position, 0, GetTextSize()) + 1; i < count - 1; ++i) {
        const platform::CharAttributes& here = attributes_[static_cast<size_t>(i)];
        if (here.wordStop) {
            *result = i;
            return;
        }
        // Only the last blank of a run matches, so the caret lands on the next word: in "ab cd"
        // the blank at 2 gives 3.
        if (here.whiteSpace && !attributes_[static_cast<size_t>(i) + 1].whiteSpace) {
            *result = i + 1;
            return;
        }
    }
    *result = count - 1;
}
