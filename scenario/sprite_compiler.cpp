// The animation text compiler: periods, frame lists with events and sounds, and moves, read one
// character at a time into the word code.
#include "scenario/sprite_compiler.h"

#include <cstring>
#include <limits>

namespace {

// Turns a sprite's animation text into 16-bit words in one forward pass. CompileSpriteAnimation
// makes a compiler for a single call; its Compile loop picks a handler by letter, and the handlers
// share the read position, the current period and the output record. Each step returns null on
// success or one of these messages, which stops the pass at once. After a message the output keeps
// the words written so far, without an end word, so the result must be tested before the code is
// used.
constexpr const char* kNumberTooLong = "a number with more digits than 32 bits hold";
constexpr const char* kFrameOutOfRange = "a frame number outside 0 to 65279";
constexpr const char* kSoundUnclosed = "a sound name without \")\"";
constexpr const char* kCodeTooLong = "compiled animations over 64 KiB";

// Folds ASCII only, whatever the locale, so bytes from 0x80 up never count as letters.
char Lower(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; }

class AnimationCompiler {
 public:
  AnimationCompiler(std::string_view text, bool floatMoves, const SpriteSoundLoader& loadSound,
                    size_t wordLimit, SpriteCompiledAnimation* out)
      : text_(text),
        floatMoves_(floatMoves),
        loadSound_(loadSound),
        wordLimit_(wordLimit),
        out_(out) {}

  // Clears the output first, so a record can be used again. Empty text gives just the end word.
  // For example, "s5p1-3" becomes period, 5, frame list, 1, 2, 3, list end, end, with a nominal
  // length of 15.
  const char* Compile() {
    Clear();
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c <= 0x20 || c == ',') {
        ++at_;
        continue;
      }
      ++at_;
      const char* fault = nullptr;
      switch (Lower(c)) {
        case 's': fault = CompilePeriod(); break;
        case 'p': fault = CompileFrameList(); break;
        case 'm': fault = CompileMove(); break;
        default:
          // An unknown character leaves the animation empty: it ends at once.
          Clear();
          at_ = text_.size();
          break;
      }
      if (fault != nullptr) return fault;
      // Stopping at the limit, not past it, keeps one word free for the end word below.
      if (out_->code.size() >= wordLimit_) return kCodeTooLong;
    }
    out_->code.push_back(kSpriteCodeEnd);
    return nullptr;
  }

 private:
  void Clear() {
    out_->code.clear();
    out_->nominalLength = 0;
  }

  // An optional "-", then digits with at most one "." among them: the digits as one integer over
  // 10 to the count of digits after the point. No digits reads as 0.
  const char* ReadNumber(double* value) {
    bool negative = false;
    if (at_ < text_.size() && text_[at_] == '-') {
      negative = true;
      ++at_;
    }
    // 64 bits hold the next step even from the largest accepted value, so the range test sees the
    // true number. Digits after the point count too: "0.12345678901" is refused although its value
    // is small. What passes also fits the later casts to int32_t.
    int64_t digits = 0;
    int decimals = 0;
    bool point = false;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '.' && !point) {
        point = true;
      } else if (IsDigit(c)) {
        digits = digits * 10 + (c - '0');
        // A number whose digits do not fit is refused rather than wrapped into another one.
        if (digits > std::numeric_limits<int32_t>::max()) return kNumberTooLong;
        if (point) ++decimals;
      } else {
        break;
      }
      ++at_;
    }
    // "-1.25" arrives as 125 with two decimals, is divided by 10 twice and then negated.
    double result = static_cast<double>(digits);
    for (int i = 0; i < decimals; ++i) result /= 10.0;
    *value = negative ? -result : result;
    return nullptr;
  }

  void SkipSeparators() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ',')) ++at_;
  }

  // The period stays in force for later frame lists until another "s". The fraction is cut off and
  // the low 16 bits are kept. The number must follow the letter directly, since ReadNumber skips
  // no blanks.
  const char* CompilePeriod() {
    double value = 0.0;
    if (const char* fault = ReadNumber(&value)) return fault;
    period_ = static_cast<uint16_t>(static_cast<int32_t>(value));
    out_->code.push_back(kSpriteCodePeriod);
    out_->code.push_back(period_);
    return nullptr;
  }

  // A frame number must not read as a control word: anything past the last frame is refused.
  const char* ReadFrameNumber(int32_t* frame) {
    double value = 0.0;
    if (const char* fault = ReadNumber(&value)) return fault;
    *frame = static_cast<int32_t>(value);
    if (*frame < 0 || *frame > kSpriteLastFrame) return kFrameOutOfRange;
    return nullptr;
  }

  // Only frames add to the nominal length, each by the period in force; events, sounds and moves
  // add nothing.
  void EmitFrame(int32_t frame) {
    out_->code.push_back(static_cast<uint16_t>(frame));
    out_->nominalLength += period_;
  }

  const char* CompileFrameList() {
    out_->code.push_back(kSpriteCodeFrameList);
    // The last frame number read, from which a range continues. It starts at 0, so a list that
    // opens with "-3" gives 1, 2, 3.
    int32_t last = 0;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      const char* fault = nullptr;
      if (c == ' ' || c == ',') {
        ++at_;
      } else if (IsDigit(c)) {
        int32_t frame = 0;
        fault = ReadFrameNumber(&frame);
        if (fault == nullptr) EmitFrame(frame);
        last = frame;
      } else if (c == '-') {
        ++at_;
        int32_t end = 0;
        fault = ReadFrameNumber(&end);
        // The start was already written as a single frame, so "4-6" adds just 5 and 6. An end at
        // or below the start adds nothing.
        for (int32_t frame = last + 1; fault == nullptr && frame <= end; ++frame) {
          EmitFrame(frame);
          // Tested inside the loop because one short range can write thousands of words before the
          // outer test runs.
          if (out_->code.size() >= wordLimit_) fault = kCodeTooLong;
        }
        last = end;
      } else if (c == '(') {
        fault = CompileSound();
      } else if (IsLetter(c) && std::strchr("mnps", Lower(c)) == nullptr) {
        out_->code.push_back(kSpriteCodeEvent);
        out_->code.push_back(static_cast<uint16_t>(Lower(c) - 'a'));
        ++at_;
      } else {
        // A line break also ends the list. The top level skips it, but a digit after it is unknown
        // there and empties the whole animation.
        break;  // read again at the top level
      }
      if (fault != nullptr) return fault;
      if (out_->code.size() >= wordLimit_) return kCodeTooLong;
    }
    out_->code.push_back(kSpriteCodeListEnd);
    return nullptr;
  }

  // Entered with the position on the "(". The name is everything up to the next ")", blanks
  // included. Without a loader, or when it returns a negative index, the sound is left out and the
  // list goes on.
  const char* CompileSound() {
    const size_t close = text_.find(')', at_ + 1);
    if (close == std::string_view::npos) return kSoundUnclosed;
    const std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    const int32_t index = loadSound_ ? loadSound_(name) : -1;
    if (index < 0) return nullptr;
    out_->code.push_back(kSpriteCodeSound);
    out_->code.push_back(static_cast<uint16_t>(index));
    return nullptr;
  }

  // Writes three axes of two words each for float moves, otherwise two axes of one word each,
  // where -3 is stored as 65533. The reader has to know which form was compiled, as the move word
  // is the same for both.
  const char* CompileMove() {
    out_->code.push_back(kSpriteCodeMove);
    const int axes = floatMoves_ ? 3 : 2;
    for (int axis = 0; axis < axes; ++axis) {
      // Separators are skipped only between axes, so the first number must touch the "m"; an axis
      // without digits reads as 0.
      if (axis > 0) SkipSeparators();
      double value = 0.0;
      if (const char* fault = ReadNumber(&value)) return fault;
      if (floatMoves_) {
        const float single = static_cast<float>(value);
        uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        // Low half first, the order SpriteMoveFloat expects: 1.0 is 0x3F800000 and gives 0x0000,
        // then 0x3F80.
        out_->code.push_back(static_cast<uint16_t>(bits & 0xFFFF));
        out_->code.push_back(static_cast<uint16_t>(bits >> 16));
      } else {
        out_->code.push_back(static_cast<uint16_t>(static_cast<int32_t>(value)));
      }
    }
    return nullptr;
  }

  std::string_view text_;
  bool floatMoves_;
  // A reference, not a copy: the loader must outlive the compiler, as must the characters behind
  // the text view.
  const SpriteSoundLoader& loadSound_;
  size_t wordLimit_;
  SpriteCompiledAnimation* out_;
  size_t at_ = 0;
  uint16_t period_ = kSpriteDefaultPeriod;
};

}  // namespace

// The inverse of the float branch in CompileMove. It reads two words, so both must be present;
// memcpy moves the bits without converting the value.
float SpriteMoveFloat(const uint16_t* words) {
  const uint32_t bits = static_cast<uint32_t>(words[0]) | static_cast<uint32_t>(words[1]) << 16;
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

const char* CompileSpriteAnimation(std::string_view text, bool floatMoves,
                                   const SpriteSoundLoader& loadSound, size_t wordLimit,
                                   SpriteCompiledAnimation* out) {
  return AnimationCompiler(text, floatMoves, loadSound, wordLimit, out).Compile();
}
