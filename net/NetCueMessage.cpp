/*
 * Lays a cue and its values out as bytes and reads them back. Encoding walks the values twice: the
 * first pass classifies them and sums the exact length, the second fills a buffer of that size, so
 * both passes must agree on every size. Decoding starts behind the length field, takes the type
 * bytes first and lets each 2-bit code decide how the next bytes are read. Both directions share
 * TypeByteCount and TypeShift, which keeps their layouts in step.
 */
#include "net/NetCueMessage.h"

#include <cstring>
#include <vector>

namespace {

// These numbers go on the wire and fill all four values of two bits, so a fifth kind would need
// another layout.
enum TypeCode : unsigned char { kNothing = 0, kNumber = 1, kBoolean = 2, kString = 3 };

// Tested in this order, as cue delivery tests them.
TypeCode Classify(const boost::any& value) {
    if (AnyNumber(value)) return kNumber;
    if (AnyIsString(value)) return kString;
    if (AnyIsBoolean(value)) return kBoolean;
    return kNothing;
}

// Four codes share a byte, rounded up: 5 values take (5 + 3) / 4 = 2 bytes.
size_t TypeByteCount(size_t valueCount) { return valueCount == 0 ? 1 : (valueCount + 3) / 4; }

// Value 6 is the third code of its byte, so it shifts by 2 * (6 % 4) = 4 bits.
int TypeShift(size_t index) { return static_cast<int>(2 * (index % 4)); }

// Writes without any bounds check; the caller must have sized the buffer for everything it will
// write.
class Writer {
public:
    explicit Writer(unsigned char* at) : at_(at) {}
    void Byte(size_t value) { *at_++ = static_cast<unsigned char>(value); }
    void Bytes(const void* bytes, size_t count) {
        if (count > 0) std::memcpy(at_, bytes, count);
        at_ += count;
    }
    void Little(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) Byte((value >> (8 * i)) & 0xFF);
    }
    void Double(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Little(bits, 8);
    }
    // Steps over bytes to be filled in later and returns where they start.
    unsigned char* Skip(size_t count) {
        unsigned char* start = at_;
        at_ += count;
        return start;
    }

private:
    unsigned char* at_;
};

// Every read checks that its bytes lie inside the message before it touches them.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool Bytes(size_t count, const unsigned char*& start) {
        // Compares with what is left instead of adding to at_, so a large count cannot wrap
        // around; at_ never passes the size.
        if (count > bytes_.size() - at_) return false;
        start = bytes_.data() + at_;
        at_ += count;
        return true;
    }
    bool Byte(unsigned char& value) {
        const unsigned char* start = nullptr;
        if (!Bytes(1, start)) return false;
        value = *start;
        return true;
    }
    bool Double(double& value) {
        const unsigned char* start = nullptr;
        if (!Bytes(8, start)) return false;
        uint64_t bits = 0;
        // Starts at the highest byte, so the first one read ends up lowest, the reverse of Little.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | start[i];
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool Text(size_t count, std::string& text) {
        const unsigned char* start = nullptr;
        if (!Bytes(count, start)) return false;
        text.assign(reinterpret_cast<const char*>(start), count);
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    size_t at_ = 0;
};

bool ReadValue(Reader& reader, TypeCode code, ScriptArgs& values) {
    switch (code) {
        case kNumber: {
            double number = 0;
            if (!reader.Double(number)) return false;
            values.push_back(number);
            return true;
        }
        case kBoolean: {
            unsigned char truth = 0;
            if (!reader.Byte(truth)) return false;
            values.push_back(truth != 0);
            return true;
        }
        case kString: {
            unsigned char length = 0;
            std::string text;
            if (!reader.Byte(length) || !reader.Text(length, text)) return false;
            values.push_back(std::move(text));
            return true;
        }
        default: return true;  // carried nothing, so the list has no entry for it
    }
}

}  // namespace

std::optional<OutMessage> EncodeCueMessage(const std::string& cue, const ScriptArgs& values) {
    if (cue.size() > kMaxCueTextLength || values.size() > kMaxCueValues) return std::nullopt;
    std::vector<TypeCode> codes;
    codes.reserve(values.size());
    // The fixed part: length field, name length, name, value count, type bytes. A cue "Hit" with
    // one number takes 4 + 1 + 3 + 1 + 1 = 10, then 8 for the double, 18 in all.
    size_t length = 4 + 1 + cue.size() + 1 + TypeByteCount(values.size());
    for (const boost::any& value : values) {
        const TypeCode code = Classify(value);
        codes.push_back(code);
        if (code == kNumber) length += 8;
        if (code == kBoolean) length += 1;
        if (code == kString) {
            const size_t size = AnyToString(value).size();
            // The length must fit the single byte written before the text.
            if (size > kMaxCueTextLength) return std::nullopt;
            length += 1 + size;
        }
    }
    auto buffer = std::make_shared<unsigned char[]>(length);  // zeroed: unused type bits stay 0
    Writer writer(buffer.get());
    writer.Little(length, 4);
    writer.Byte(cue.size());
    writer.Bytes(cue.data(), cue.size());
    writer.Byte(values.size());
    unsigned char* types = writer.Skip(TypeByteCount(values.size()));
    size_t index = 0;
    for (const boost::any& value : values) {
        const TypeCode code = codes[index];
        // ORed in because up to four values share the byte: a number followed by a string gives 1
        // | 3 << 2 = 13.
        types[index / 4] |= static_cast<unsigned char>(code << TypeShift(index));
        ++index;
        if (code == kNumber) writer.Double(*AnyNumber(value));
        if (code == kBoolean) writer.Byte(AnyToBool(value) ? 1 : 0);
        if (code == kString) {
            // Converted a second time, so it must yield the size counted in the first pass.
            const std::string text = AnyToString(value);
            writer.Byte(text.size());
            writer.Bytes(text.data(), text.size());
        }
    }
    return OutMessage{std::move(buffer), static_cast<uint32_t>(length)};
}

std::optional<DecodedCue> DecodeCueMessage(std::span<const unsigned char> body) {
    Reader reader(body);
    DecodedCue decoded;
    unsigned char nameLength = 0;
    unsigned char count = 0;
    const unsigned char* types = nullptr;
    if (!reader.Byte(nameLength) || !reader.Text(nameLength, decoded.cue)) return std::nullopt;
    // All type bytes are claimed before any value is read, so the index into them below stays in
    // range: 255 values have 64 bytes, and the last index is 254 / 4 = 63.
    if (!reader.Byte(count) || !reader.Bytes(TypeByteCount(count), types)) return std::nullopt;
    for (size_t index = 0; index < count; ++index) {
        // The mask leaves 0 to 3, each of them a TypeCode.
        const auto code = static_cast<TypeCode>((types[index / 4] >> TypeShift(index)) & 3);
        if (!ReadValue(reader, code, decoded.values)) return std::nullopt;
    }
    return decoded;
}
