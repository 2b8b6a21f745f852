#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "model/model_header.h"
#include "modelwriter/acoustic.h"
#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "support/lone_user.h"
#include "sx_vesk.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

using ByteVec = std::vector<uint8_t>;

// Writes `bytes` to a file of its own and removes it afterwards.
class ModelFile {
 public:
  ModelFile(const std::string& name, const ByteVec& bytes) : path_(sx_test::temp_path(name)) {
    sx_model::write_file(path_, bytes);
  }
  ~ModelFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// Byte offsets where each section of a generated model starts.
std::vector<size_t> section_starts(const sx_model::ModelSpec& spec) {
  std::vector<size_t> starts;
  sx_model::Bytes out;
  for (const sx_model::Section& section : sx_model::model_sections()) {
    if (section.japanese_only && spec.language != "ja") continue;
    starts.push_back(out.size());
    section.write(spec, out);
  }
  starts.push_back(out.size());
  return starts;
}

enum { kAcoustic = 0, kLimit = 1, kLangInf = 2, kSubModel = 3, kSubLangInf = 4, kLexicon = 5, kEnd = 6 };

struct Opened {
  sx_status_t status;
  std::vector<std::string> messages;
};

Opened open_model(const char* path, const char* device = "cpu:1") {
  sx_vesk_t* engine = reinterpret_cast<sx_vesk_t*>(1);
  const sx_status_t status = sx_vesk_init(path, device, &engine);
  if (status == SX_STATUS_SUCCESS) sx_vesk_delete(engine);
  else EXPECT_EQ(engine, nullptr);
  return {status, take_error_messages()};
}

// The last messages of a failed construction.
std::vector<std::string> tail(const std::vector<std::string>& messages, size_t n) {
  if (messages.size() <= n) return messages;
  return std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(n), messages.end());
}

// The English test model with one change to its description.
ByteVec with_spec(void (*change)(sx_model::ModelSpec&)) {
  sx_model::ModelSpec changed = sx_model::make_spec("en");
  change(changed);
  return sx_model::build_model(changed).data();
}

TEST(Engine, DamagedModelsFailAtTheirStep) {
  const sx_model::ModelSpec spec = sx_model::make_spec("en");
  const ByteVec good = sx_model::build_model(spec).data();
  const std::vector<size_t> at = section_starts(spec);
  const std::string final_tag = tag("570b782");

  auto patched = [&](size_t offset, ByteVec bytes) {
    ByteVec copy = good;
    std::memcpy(copy.data() + offset, bytes.data(), bytes.size());
    return copy;
  };
  auto cut = [&](size_t length) { return ByteVec(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)); };

  const struct {
    const char* name;
    ByteVec bytes;
    sx_status_t status;
    std::vector<std::string> last;  // the last messages, innermost first
  } cases[] = {
      {"bad magic", patched(0, {'V'}), SX_STATUS_INVALID_ARGUMENT,
       {message(105, "Vesk model (.sx) file has incorrect format or belongs to a different platform."),
        tag("04830cd"), final_tag}},
      {"bad version", patched(4, {'1'}), SX_STATUS_INVALID_ARGUMENT,
       {message(106, "Vesk model (.sx) file belongs to a different version of the library. File is `1.0.0` "
                     "while library is `2.0.0`."),
        tag("04830cd"), final_tag}},
      {"ids per symbol 3", patched(13, {3}), SX_STATUS_INVALID_ARGUMENT, {tag("b222590"), tag("04830cd"), final_tag}},
      {"truncated acoustic section", cut(at[kLimit] - 1), SX_STATUS_IO_ERROR,
       {tag("cf30efd"), tag("4699a6e"), tag("04830cd"), final_tag}},
      {"truncated character limit", cut(at[kLimit] + 2), SX_STATUS_IO_ERROR,
       {message(202, "Failed to read from file."), final_tag}},
      {"character limit 0", patched(at[kLimit], {0, 0, 0, 0}), SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `max_character_limit` value `0` is less than the minimum acceptable value of `1`."),
        final_tag}},
      {"language record version 2", patched(at[kLangInf] + 12, {2}), SX_STATUS_INVALID_ARGUMENT,
       {message(111, "Sorvantix Error."), tag("5c16c4e"), final_tag}},
      {"truncated language record", cut(at[kLangInf] + 20), SX_STATUS_IO_ERROR,
       {message(202, "Failed to read from file."), tag("5c16c4e"), final_tag}},
      {"truncated sub-model", cut(at[kSubModel] + 30), SX_STATUS_IO_ERROR, {message(300, "Sorvantix Error."), final_tag}},
      {"sub-model record of another language", patched(at[kSubLangInf] + 16, {'d', 'e'}), SX_STATUS_INVALID_ARGUMENT,
       {message(300, "Sorvantix Error."), final_tag}},
      // Every language has its normaliser now; a Japanese record without the
      // analyser's data after the lexicon fails where the front end opens it.
      {"Japanese record without analyser data", with_spec([](sx_model::ModelSpec& s) { s.langinf.code = "ja"; }),
       SX_STATUS_IO_ERROR,
       {message(311, "Sorvantix Error."), tag("9baa72c"), tag("179ef3c"), message(300, "Sorvantix Error."),
        final_tag}},
      {"no lexicon", cut(at[kLexicon]), SX_STATUS_INVALID_ARGUMENT, {tag("568f99d"), final_tag}},
      {"truncated lexicon", cut(at[kLexicon] + 12), SX_STATUS_INVALID_ARGUMENT, {tag("568f99d"), final_tag}},
      {"no \"!\" among the symbols",
       with_spec([](sx_model::ModelSpec& s) {
         for (sx_model::LangInf* record : {&s.langinf, &s.sub_langinf}) {
           auto& symbols = *record->symbols;
           for (auto it = symbols.begin(); it != symbols.end(); ++it) {
             if (*it == "!") {
               symbols.erase(it);
               break;
             }
           }
         }
       }),
       SX_STATUS_INVALID_ARGUMENT, {tag("b7a460f"), tag("ff28b9f"), final_tag}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFile file("damaged.sx", c.bytes);
    const Opened opened = open_model(file.path());
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(tail(opened.messages, c.last.size()), c.last);
  }
  // A malformed lexicon part reports its tag once: the whole stack.
  ModelFile file("damaged.sx", cut(at[kLexicon] + 12));
  EXPECT_EQ(open_model(file.path()).messages, (std::vector<std::string>{tag("568f99d"), final_tag}));
}

TEST(Engine, ArgumentsAndFiles) {
  sx_vesk_t* engine = nullptr;
  const struct {
    const char* name;
    const char* path;
    const char* device;
    sx_vesk_t** out;
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"no out", "x.sx", "cpu", nullptr, SX_STATUS_INVALID_ARGUMENT,
       {message(100, "Argument `object` is NULL."), tag("570b782")}},
      {"no path", nullptr, "cpu", &engine, SX_STATUS_INVALID_ARGUMENT,
       {message(100, "Argument `model_path` is NULL."), tag("570b782")}},
      {"no device", "x.sx", nullptr, &engine, SX_STATUS_INVALID_ARGUMENT,
       {message(100, "Argument `device` is NULL."), tag("570b782")}},
      {"missing file", "/nonexistent/model.sx", "cpu", &engine, SX_STATUS_IO_ERROR,
       {message(201, "Failed to open file `/nonexistent/model.sx`."), tag("570b782")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sx_error_stack_begin_call();
    EXPECT_EQ(sx_vesk_init(c.path, c.device, c.out), c.status);
    EXPECT_EQ(take_error_messages(), c.messages);
  }
  // A device string the runtime refuses ends with the context's tag alone.
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_vesk_init("x.sx", "tpu", &engine), SX_STATUS_INVALID_ARGUMENT);
  const std::vector<std::string> messages = take_error_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), tag("6e3295a"));
  sx_vesk_delete(nullptr);
}

// Model files built to make the reader or the network allocate without
// bound fail at construction, before any large allocation: sizes whose
// products overflow, an oversized grapheme-to-phoneme input, convolution
// padding beyond what keeps the frame count, and a file with no size.
TEST(Engine, HostileModelsFailAtConstruction) {
  const sx_model::ModelSpec spec = sx_model::make_spec("en");
  const ByteVec good = sx_model::build_model(spec).data();
  const std::vector<size_t> at = section_starts(spec);
  const std::string final_tag = tag("570b782");
  const std::vector<std::string> encoder_tags = {tag("5c2bdcc"), tag("4699a6e"), tag("04830cd"), final_tag};
  const auto store = [](ByteVec& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  };
  const auto load = [](const ByteVec& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes[offset + i];
    return static_cast<int32_t>(v);
  };
  // The embedding matrix follows the 17-byte header and the sample rate;
  // the projection convolution follows the embedding.
  const size_t embedding = SX_VESK_MODEL_HEADER_FILE_SIZE + 4;
  const size_t projection = embedding + 8 + static_cast<size_t>(load(good, embedding)) * load(good, embedding + 4) * 4;
  ByteVec huge_matrix = good;
  store(huge_matrix, embedding, 0x7fffffff);
  store(huge_matrix, embedding + 4, 0x7fffffff);
  ByteVec huge_conv = good;
  store(huge_conv, projection, 0x7fffffff);      // in_channels
  store(huge_conv, projection + 8, 0x7fffffff);  // kernel

  // The acoustic tree of a changed description spliced in front of the rest.
  const auto with_acoustic = [&](void (*change)(sx_model::AcousticDesc&)) {
    sx_model::AcousticDesc desc = sx_model::acoustic_preset(spec.size, sx_model::model_id_count(spec), spec.seed);
    for (int i = 0; i < 4; ++i) desc.flags[i] = spec.flags[i];
    change(desc);
    ByteVec bytes = sx_model::acoustic_section(desc).data();
    bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(at[kLimit]), good.end());
    return bytes;
  };

  const struct {
    const char* name;
    ByteVec bytes;
    sx_status_t status;
    std::vector<std::string> messages;  // the whole stack, innermost first
  } cases[] = {
      {"matrix of 0x7fffffff x 0x7fffffff", huge_matrix, SX_STATUS_INVALID_ARGUMENT, encoder_tags},
      {"convolution of 0x7fffffff inputs and taps", huge_conv, SX_STATUS_INVALID_ARGUMENT, encoder_tags},
      {"2050 rows per character",
       with_spec([](sx_model::ModelSpec& s) { s.sub_langinf.extra->value = 2050; }), SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `g2p value` is invalid."), message(300, "Sorvantix Error."), final_tag}},
      {"vocoder padding 2^24",
       with_acoustic([](sx_model::AcousticDesc& d) { d.upsample1.conv1.padding = 1 << 24; }),
       SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `vocoder.upsample1` is invalid."), message(300, "Sorvantix Error."), final_tag}},
      {"coupling padding 10^8",
       with_acoustic([](sx_model::AcousticDesc& d) { d.couplings[0].layers[0].first.padding = 100000000; }),
       SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `flow.first` is invalid."), message(300, "Sorvantix Error."), final_tag}},
      {"residual padding above kernel / 2",
       with_acoustic([](sx_model::AcousticDesc& d) { d.stack1.blocks[0].depthwise.padding += 1; }),
       SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `vocoder.stack1` is invalid."), message(300, "Sorvantix Error."), final_tag}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFile file("hostile.sx", c.bytes);
    const Opened opened = open_model(file.path());
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(opened.messages, c.messages);
  }

  // A model through a pipe has no size to check lengths against: refused
  // before anything is read.
  const std::string fifo = sx_test::temp_path("model.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  signal(SIGPIPE, SIG_IGN);  // the engine may close its end before the write
  std::thread writer([&] {
    const int out = open(fifo.c_str(), O_WRONLY);
    if (out < 0) return;
    (void)!write(out, good.data(), 3700);
    close(out);
  });
  const Opened opened = open_model(fifo.c_str());
  writer.join();
  signal(SIGPIPE, SIG_DFL);
  std::remove(fifo.c_str());
  EXPECT_EQ(opened.status, SX_STATUS_IO_ERROR);
  EXPECT_EQ(opened.messages,
            (std::vector<std::string>{
                message(902, "Model file `" + fifo + "` cannot be measured; only a regular file can be read."),
                final_tag}));
}

// An English engine on a generated model, shared by the synthesis tests.
class English : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sx_model::ModelSpec spec = sx_model::make_spec("en");
    spec.max_character_limit = 40;
    model_ = new ModelFile("english.sx", sx_model::build_model(spec).data());
    ASSERT_EQ(sx_vesk_init(model_->path(), "cpu:1", &engine_), SX_STATUS_SUCCESS) << [] {
      std::string all;
      for (const std::string& m : take_error_messages()) all += m + "\n";
      return all;
    }();
  }
  static void TearDownTestSuite() {
    sx_vesk_delete(engine_);
    engine_ = nullptr;
    delete model_;
  }
  void SetUp() override {
    ASSERT_NE(engine_, nullptr);
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 7), SX_STATUS_SUCCESS);
    take_error_messages();
  }
  void TearDown() override { sx_vesk_synthesize_params_delete(params_); }

  struct Result {
    sx_status_t status;
    std::vector<int16_t> pcm;
    std::vector<std::string> words;     // "text start end"
    std::vector<std::string> phonemes;  // per word, the names joined by spaces
  };

  Result speak(const char* text) {
    int32_t samples = -1;
    int16_t* pcm = nullptr;
    int32_t count = -1;
    sx_vesk_word_alignment_t** words = nullptr;
    Result r;
    r.status = sx_vesk_synthesize(engine_, text, params_, &samples, &pcm, &count, &words);
    if (r.status != SX_STATUS_SUCCESS) {
      EXPECT_EQ(samples, 0);
      EXPECT_EQ(pcm, nullptr);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(words, nullptr);
      return r;
    }
    r.pcm.assign(pcm, pcm + samples);
    float previous_end = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
      const sx_vesk_word_alignment_t* w = words[i];
      char line[256];
      std::snprintf(line, sizeof line, "%s %.3f %.3f", w->word, w->start_sec, w->end_sec);
      r.words.emplace_back(line);
      EXPECT_FLOAT_EQ(w->start_sec, previous_end) << line;  // words follow one another
      previous_end = w->end_sec;
      std::string names;
      for (int32_t p = 0; p < w->phoneme_count; ++p) {
        if (w->phonemes[p] == nullptr) continue;
        if (!names.empty()) names += ' ';
        names += w->phonemes[p]->phoneme;
        EXPECT_LE(w->phonemes[p]->start_sec, w->phonemes[p]->end_sec);
      }
      r.phonemes.push_back(names);
    }
    EXPECT_LE(previous_end * 22050.0f, static_cast<float>(samples) + 1.0f);
    sx_vesk_word_alignments_delete(count, words);
    sx_vesk_pcm_delete(pcm);
    return r;
  }

  static ModelFile* model_;
  static sx_vesk_t* engine_;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

ModelFile* English::model_ = nullptr;
sx_vesk_t* English::engine_ = nullptr;

TEST_F(English, Information) {
  int32_t rate = 0;
  int32_t limit = 0;
  EXPECT_EQ(sx_vesk_sample_rate(engine_, &rate), SX_STATUS_SUCCESS);
  EXPECT_GT(rate, 0);
  EXPECT_EQ(sx_vesk_max_character_limit(engine_, &limit), SX_STATUS_SUCCESS);
  EXPECT_EQ(limit, 40);
  for (int round = 0; round < 2; ++round) {
    int32_t count = 0;
    const char** characters = nullptr;
    ASSERT_EQ(sx_vesk_valid_characters(engine_, &count, &characters), SX_STATUS_SUCCESS);
    EXPECT_EQ(count, 137);
    EXPECT_STREQ(characters[0], ".");
    EXPECT_STREQ(characters[count - 1], "^");
    sx_vesk_valid_characters_delete(characters);  // the strings stay for the next round
  }
  EXPECT_EQ(sx_vesk_sample_rate(nullptr, &rate), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_max_character_limit(engine_, nullptr), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(100, "Argument `max_character_limit` is NULL.")}));
}

TEST_F(English, SpeaksWordsWithTheirPhonemes) {
  const Result r = speak("Hello world, {test|T EH S T} 123.");
  ASSERT_EQ(r.status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
  ASSERT_FALSE(r.pcm.empty());
  EXPECT_EQ(r.pcm.size() % 256, 0u);
  ASSERT_EQ(r.words.size(), 6u);
  const std::vector<std::string> texts = [&] {
    std::vector<std::string> t;
    for (const std::string& w : r.words) t.push_back(w.substr(0, w.find(' ')));
    return t;
  }();
  // The number's pieces merge into one word under its written form.
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "world", ",", "test", "123", "."}));
  EXPECT_EQ(r.phonemes[0], "HH AH L OW");  // from the lexicon
  EXPECT_EQ(r.phonemes[2], "");            // punctuation speaks no phoneme
  EXPECT_EQ(r.phonemes[3], "T EH S T");    // the custom pronunciation

  // The same random state gives the same samples.
  EXPECT_EQ(speak("Hello world, {test|T EH S T} 123.").pcm, r.pcm);
}

// A custom pronunciation whose word is only dashes is kept by the dash drop
// and speaks exactly its phonemes.
TEST_F(English, CustomPronunciationOfADash) {
  const Result r = speak("hello {-|M AY N AH S} world");
  ASSERT_EQ(r.status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
  ASSERT_EQ(r.words.size(), 3u);
  EXPECT_EQ(r.words[1].substr(0, r.words[1].find(' ')), "-");
  EXPECT_EQ(r.phonemes[1], "M AY N AH S");
  const Result alone = speak("{--|HH}");
  ASSERT_EQ(alone.status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
  EXPECT_EQ(alone.phonemes, std::vector<std::string>{"HH"});
}

TEST_F(English, SpeaksQuotesAndLoneApostrophes) {
  // The front end sounds straight and curly quotes and a lone apostrophe as
  // the punctuation symbol "\"", which the generated inventory holds.
  for (const char* text : {"He said \"hi\".", "\u201cQuoted\u201d text", "a ' b"}) {
    const Result r = speak(text);
    EXPECT_EQ(r.status, SX_STATUS_SUCCESS) << text << ::testing::PrintToString(take_error_messages());
    EXPECT_FALSE(r.pcm.empty()) << text;
  }
}

TEST_F(English, TextChecks) {
  const std::string limit(40, 'a');
  const std::string words = "hello hello hello hello hello hello test";  // 40 bytes
  ASSERT_EQ(words.size(), 40u);
  EXPECT_EQ(speak(words.c_str()).status, SX_STATUS_SUCCESS);
  take_error_messages();
  const struct {
    const char* name;
    std::string text;
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"one byte over the limit", words + " ", SX_STATUS_INVALID_ARGUMENT,
       {message(541, "Maximum character limit of `40` exceeded.")}},
      {"empty", "", SX_STATUS_INVALID_ARGUMENT, {message(101, "Argument `text` is invalid.")}},
      {"only spaces", "   ", SX_STATUS_INVALID_ARGUMENT,
       {message(546, "Text cannot be pronounced."), tag("c5b5538")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sx_error_stack_begin_call();
    EXPECT_EQ(speak(c.text.c_str()).status, c.status);
    EXPECT_EQ(take_error_messages(), c.messages);
  }
}

TEST_F(English, WritesWavFiles) {
  const Result spoken = speak("Hello world.");
  ASSERT_EQ(spoken.status, SX_STATUS_SUCCESS);
  const std::string path = sx_test::temp_path("hello.wav");
  int32_t count = -1;
  sx_vesk_word_alignment_t** words = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello world.", params_, path.c_str(), &count, &words),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(count, 3);
  sx_vesk_word_alignments_delete(count, words);

  const std::vector<uint8_t> file = sx_test::read_bytes(path);
  const uint32_t data = static_cast<uint32_t>(spoken.pcm.size() * 2);
  ASSERT_EQ(file.size(), 44 + data);
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &file[at], 4); return v; };
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), 36 + data);
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(40), data);
  EXPECT_EQ(std::memcmp(&file[44], spoken.pcm.data(), data), 0);

  // A failing synthesis leaves the file as it was; a bad directory fails.
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_vesk_synthesize_to_file(engine_, "   ", params_, path.c_str(), &count, &words),
            SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(546, "Text cannot be pronounced."), tag("c5b5538"), tag("72b782a")}));
  EXPECT_EQ(sx_test::read_bytes(path), file);
  EXPECT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello.", params_, "/nonexistent/dir/x.wav", &count, &words),
            SX_STATUS_IO_ERROR);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(words, nullptr);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{
                message(901, "Failed to create file `/nonexistent/dir/x.wav`: No such file or directory."),
                tag("851f49c")}));
  EXPECT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello.", params_, "", &count, &words), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{message(100, "Argument `output_path` is NULL.")}));
  std::remove(path.c_str());
}

// A pipe, reached here through /proc/self/fd as /dev/stdout reaches one, is
// written in one pass without seeking: the call succeeds with its
// alignments and the reader gets exactly the bytes a file gets.
TEST_F(English, WritesWavIntoAPipe) {
  if (access("/proc/self/fd", F_OK) != 0) GTEST_SKIP() << "no /proc/self/fd";
  const std::string path = sx_test::temp_path("piped.wav");
  int32_t count = 0;
  sx_vesk_word_alignment_t** words = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello world.", params_, path.c_str(), &count, &words),
            SX_STATUS_SUCCESS);
  sx_vesk_word_alignments_delete(count, words);
  const ByteVec file = sx_test::read_bytes(path);
  std::remove(path.c_str());

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ByteVec received;
  std::thread reader([&] {
    uint8_t buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.insert(received.end(), buffer, buffer + n);
  });
  count = -1;
  words = nullptr;
  const std::string pipe_path = "/proc/self/fd/" + std::to_string(fds[1]);
  const sx_status_t status =
      sx_vesk_synthesize_to_file(engine_, "Hello world.", params_, pipe_path.c_str(), &count, &words);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
  EXPECT_EQ(count, 3);
  EXPECT_NE(words, nullptr);
  sx_vesk_word_alignments_delete(count, words);
  EXPECT_EQ(received, file);
}

// The words of --lexicon replace the model's own pronunciations of them;
// several lines of one word stay several pronunciations. (Within a word the
// model orders its pronunciations by their symbol ids, so the one spoken
// without context is the first in that order.)
TEST(EngineLexicon, UserWordsReplaceTheBuiltInOnes) {
  const struct {
    const char* lexicon;
    std::vector<std::vector<std::string>> pronunciations;  // of THE, in file order
    const char* spoken;
  } cases[] = {
      {"THE\tT H E\n", {{"T", "H", "E"}}, "T H E"},
      {"the\tT H E\nTHE\tD IY\n", {{"T", "H", "E"}, {"D", "IY"}}, "D IY"},
  };
  for (const auto& c : cases) {
    sx_model::ModelSpec spec = sx_model::make_spec("en");
    sx_model::Lexicon more;
    sx_model::parse_lexicon_text(c.lexicon, more);
    sx_model::add_lexicon(spec, more);
    std::vector<std::vector<std::string>> the;
    for (const sx_model::LexiconEntry& e : spec.lexicon.entries)
      if (e.word == "THE") the.push_back(e.phonemes);
    EXPECT_EQ(the, c.pronunciations) << c.lexicon;

    ModelFile model("lexicon.sx", sx_model::build_model(spec).data());
    sx_vesk_t* engine = nullptr;
    ASSERT_EQ(sx_vesk_init(model.path(), "cpu:1", &engine), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(take_error_messages());
    sx_vesk_synthesize_params_t* params = nullptr;
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    int32_t count = 0;
    sx_vesk_word_alignment_t** words = nullptr;
    const sx_status_t status = sx_vesk_synthesize(engine, "the", params, &samples, &pcm, &count, &words);
    sx_vesk_synthesize_params_delete(params);
    ASSERT_EQ(status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
    ASSERT_EQ(count, 1);
    std::string names;
    for (int32_t p = 0; p < words[0]->phoneme_count; ++p) {
      if (words[0]->phonemes[p] == nullptr) continue;
      if (!names.empty()) names += ' ';
      names += words[0]->phonemes[p]->phoneme;
    }
    EXPECT_EQ(names, c.spoken) << c.lexicon;
    sx_vesk_word_alignments_delete(count, words);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_delete(engine);
  }
}

// A write that fails half way (the file-size limit stands in for a full
// disk) leaves the path exactly as it was, or absent, with no temporary
// file beside it, and the message names the path and the reason.
TEST_F(English, FailedWriteLeavesTheFileAsItWas) {
  const std::string directory = sx_test::temp_path("wav_dir");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  const std::string kept = directory + "/kept.wav";
  const std::string absent = directory + "/absent.wav";
  const ByteVec old_bytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  ASSERT_TRUE(sx_model::write_file(kept, old_bytes));
  const std::vector<std::string> before = sx_test::files_in(directory);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (const std::string& path : {kept, absent}) {
    SCOPED_TRACE(path);
    int32_t count = -1;
    sx_vesk_word_alignment_t** words = reinterpret_cast<sx_vesk_word_alignment_t**>(1);
    EXPECT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello world.", params_, path.c_str(), &count, &words),
              SX_STATUS_IO_ERROR);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(words, nullptr);
    EXPECT_EQ(take_error_messages(),
              (std::vector<std::string>{message(901, "Failed to write file `" + path + "`: File too large."),
                                        tag("1f0416e")}));
  }
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(sx_test::read_bytes(kept), old_bytes);
  EXPECT_EQ(sx_test::files_in(directory), before);

  // Once the limit is gone the same call replaces the file whole.
  int32_t count = 0;
  sx_vesk_word_alignment_t** words = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_to_file(engine_, "Hello world.", params_, kept.c_str(), &count, &words),
            SX_STATUS_SUCCESS);
  sx_vesk_word_alignments_delete(count, words);
  EXPECT_EQ(sx_test::read_bytes(kept).size(), 44 + speak("Hello world.").pcm.size() * 2);
  EXPECT_EQ(sx_test::files_in(directory), before);
  std::remove(kept.c_str());
  rmdir(directory.c_str());
}

// An output of a public function, filled with junk until the call; p()
// hands its pointer to the call and marks it as one the call must clear.
template <typename T>
struct Out {
  T value;
  bool passed = false;
  Out() { std::memset(static_cast<void*>(&value), 0x5a, sizeof value); }
  T* p() {
    passed = true;
    return &value;
  }
  bool cleared() const {
    const T zero{};
    return !passed || std::memcmp(&value, &zero, sizeof value) == 0;
  }
};

struct Outputs {
  Out<sx_vesk_t*> engine;
  Out<sx_vesk_stream_t*> stream;
  Out<int32_t> number, count;
  Out<float> rate;
  Out<int64_t> state;
  Out<int16_t*> pcm;
  Out<sx_vesk_word_alignment_t**> words;
  Out<const char**> characters;
  Out<char**> strings;
  bool cleared() const {
    return engine.cleared() && stream.cleared() && number.cleared() && count.cleared() && rate.cleared() &&
           state.cleared() && pcm.cleared() && words.cleared() && characters.cleared() && strings.cleared();
  }
};

// Every public function with outputs clears them (each whose pointer is not
// NULL) before it checks anything: a NULL object, a NULL input or another
// NULL output fails with the outputs cleared all the same.
TEST_F(English, FailedCallsClearTheirOutputs) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  const std::string wav = sx_test::temp_path("cleared.wav");
  const sx_status_t kArg = SX_STATUS_INVALID_ARGUMENT;
  const struct {
    const char* name;
    sx_status_t status;
    std::function<sx_status_t(Outputs&)> call;
  } cases[] = {
      {"init, no path", kArg, [&](Outputs& o) { return sx_vesk_init(nullptr, "cpu", o.engine.p()); }},
      {"init, no device", kArg, [&](Outputs& o) { return sx_vesk_init(model_->path(), nullptr, o.engine.p()); }},
      {"sample rate", kArg, [&](Outputs& o) { return sx_vesk_sample_rate(nullptr, o.number.p()); }},
      {"character limit", kArg, [&](Outputs& o) { return sx_vesk_max_character_limit(nullptr, o.number.p()); }},
      {"valid characters, no engine", kArg,
       [&](Outputs& o) { return sx_vesk_valid_characters(nullptr, o.count.p(), o.characters.p()); }},
      {"valid characters, no list", kArg,
       [&](Outputs& o) { return sx_vesk_valid_characters(engine_, o.count.p(), nullptr); }},
      {"hardware devices, no list", kArg, [&](Outputs& o) { return sx_vesk_list_hardware_devices(nullptr, o.count.p()); }},
      {"hardware devices, no count", kArg,
       [&](Outputs& o) { return sx_vesk_list_hardware_devices(o.strings.p(), nullptr); }},
      {"speech rate", kArg, [&](Outputs& o) { return sx_vesk_synthesize_params_get_speech_rate(nullptr, o.rate.p()); }},
      {"random state", kArg,
       [&](Outputs& o) { return sx_vesk_synthesize_params_get_random_state(nullptr, o.state.p()); }},
      {"synthesize, no engine", kArg,
       [&](Outputs& o) {
         return sx_vesk_synthesize(nullptr, "Hi.", params_, o.number.p(), o.pcm.p(), o.count.p(), o.words.p());
       }},
      {"synthesize, no text", kArg,
       [&](Outputs& o) {
         return sx_vesk_synthesize(engine_, nullptr, params_, o.number.p(), o.pcm.p(), o.count.p(), o.words.p());
       }},
      {"synthesize, no pcm", kArg,
       [&](Outputs& o) {
         return sx_vesk_synthesize(engine_, "Hi.", params_, o.number.p(), nullptr, o.count.p(), o.words.p());
       }},
      {"synthesize, a stream is open", SX_STATUS_INVALID_STATE,
       [&](Outputs& o) {
         return sx_vesk_synthesize(engine_, "Hi.", params_, o.number.p(), o.pcm.p(), o.count.p(), o.words.p());
       }},
      {"to file, no engine", kArg,
       [&](Outputs& o) {
         return sx_vesk_synthesize_to_file(nullptr, "Hi.", params_, wav.c_str(), o.count.p(), o.words.p());
       }},
      {"to file, no path", kArg,
       [&](Outputs& o) { return sx_vesk_synthesize_to_file(engine_, "Hi.", params_, nullptr, o.count.p(), o.words.p()); }},
      {"stream open, no engine", kArg, [&](Outputs& o) { return sx_vesk_stream_open(nullptr, params_, o.stream.p()); }},
      {"stream open, no params", kArg, [&](Outputs& o) { return sx_vesk_stream_open(engine_, nullptr, o.stream.p()); }},
      {"stream synthesize, no stream", kArg,
       [&](Outputs& o) { return sx_vesk_stream_synthesize(nullptr, "Hi.", o.number.p(), o.pcm.p()); }},
      {"stream synthesize, no text", kArg,
       [&](Outputs& o) { return sx_vesk_stream_synthesize(stream, nullptr, o.number.p(), o.pcm.p()); }},
      {"stream flush, no stream", kArg,
       [&](Outputs& o) { return sx_vesk_stream_flush(nullptr, o.number.p(), o.pcm.p()); }},
      {"stream flush, no count", kArg, [&](Outputs& o) { return sx_vesk_stream_flush(stream, nullptr, o.pcm.p()); }},
      {"error stack, no list", kArg, [&](Outputs& o) { return sx_get_error_stack(nullptr, o.number.p()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs o;
    EXPECT_EQ(c.call(o), c.status);
    EXPECT_TRUE(o.cleared());
  }
  take_error_messages();
  sx_vesk_stream_close(stream);
}

// A thread count far above the processors is lowered like any other.
TEST_F(English, OpensWithMoreThreadsThanProcessors) {
  for (const char* device : {"cpu:1025", "cpu:4096"}) {
    sx_vesk_t* engine = nullptr;
    EXPECT_EQ(sx_vesk_init(model_->path(), device, &engine), SX_STATUS_SUCCESS)
        << device << ::testing::PrintToString(take_error_messages());
    sx_vesk_delete(engine);
  }
}

// Opens the model on `openers` threads at once, `rounds` times, under a
// process limit of `limit` threads (the openers and this thread included):
// every open returns within seconds, and either succeeds or fails with
// OUT_OF_MEMORY whose innermost message is entry 300. The openers are
// started before the limit is lowered. Gives what went wrong.
std::string open_at_once_under_limit(const char* model, const char* device, int openers, int rounds,
                                     rlim_t limit) {
  rlimit saved = {};
  if (getrlimit(RLIMIT_NPROC, &saved) != 0) return "skip: no process limit";
  std::mutex mutex;
  std::string failures;
  std::atomic<int> round{-1};
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < openers; ++t) {
    threads.emplace_back([&] {
      for (int r = 0; r < rounds; ++r) {
        while (round.load() < r) std::this_thread::yield();
        sx_vesk_t* engine = nullptr;
        const auto start = std::chrono::steady_clock::now();
        const sx_status_t status = sx_vesk_init(model, device, &engine);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::vector<std::string> messages = take_error_messages();
        sx_vesk_delete(engine);
        std::string wrong;
        if (seconds > 5) wrong += "took " + std::to_string(seconds) + " s; ";
        if (status == SX_STATUS_SUCCESS ? engine == nullptr
                                        : status != SX_STATUS_OUT_OF_MEMORY || engine != nullptr || messages.empty() ||
                                              messages.front() != message(300, "Sorvantix Error.")) {
          wrong += "status " + std::to_string(status) + " " + ::testing::PrintToString(messages);
        }
        const std::lock_guard<std::mutex> hold(mutex);
        if (!wrong.empty()) failures += std::string(device) + " round " + std::to_string(r) + ": " + wrong + "\n";
        done.fetch_add(1);
      }
    });
  }
  const rlimit lowered = {limit, saved.rlim_max};
  if (setrlimit(RLIMIT_NPROC, &lowered) != 0) failures += "cannot lower the process limit\n";
  for (int r = 0; r < rounds; ++r) {
    round.store(r);
    while (done.load() < openers * (r + 1)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::thread& t : threads) t.join();
  if (setrlimit(RLIMIT_NPROC, &saved) != 0) failures += "cannot lift the process limit\n";
  return failures;
}

// Many threads of a process opening engines at once under a process limit:
// whoever takes the room for threads first, every open returns (an opener
// whose pool cannot get its workers fails with OUT_OF_MEMORY and entry
// 300) instead of waiting for ever for a worker that was never made.
TEST_F(English, OpensOnManyThreadsUnderAProcessLimitReturn) {
  // The child runs as another user, who may be unable to enter the build
  // tree (a private home or a 0700 checkout): it reads a copy of the model
  // from a folder of the system's temporary folders that every user may
  // read, the first of them it can open.
  const std::vector<uint8_t> bytes = sx_test::read_bytes(model_->path());
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> folders, copies;
  std::error_code error;
  const std::filesystem::path system = std::filesystem::temp_directory_path(error);
  for (const std::string& base : {error ? std::string("/tmp") : system.string(), std::string("/tmp"),
                                  std::string("/var/tmp")}) {
    std::string folder = base + "/sx_vesk_limit_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) continue;
    folders.push_back(folder);
    const std::string copy = folder + "/english.sx";
    FILE* f = std::fopen(copy.c_str(), "wb");
    if (f == nullptr) continue;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) == 0 && written && chmod(folder.c_str(), 0755) == 0 && chmod(copy.c_str(), 0644) == 0)
      copies.push_back(copy);
  }
  const std::string report = sx_test::run_as_lone_user(
      [&copies] {
        std::string model;
        for (const std::string& copy : copies) {
          if (FILE* f = std::fopen(copy.c_str(), "rb")) {
            std::fclose(f);
            model = copy;
            break;
          }
        }
        if (model.empty()) return std::string("no copy of the model that this user can read\n");
        std::string failures;
        for (rlim_t limit : {20, 24}) failures += open_at_once_under_limit(model.c_str(), "cpu:8", 4, 3, limit);
        failures += open_at_once_under_limit(model.c_str(), "best", 8, 3, 10);
        return failures;
      },
      60);
  for (const std::string& folder : folders) {
    std::remove((folder + "/english.sx").c_str());
    rmdir(folder.c_str());
  }
  if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

// One engine, eight threads at once: every call either gives the result
// of the same call alone or fails at once with INVALID_STATE and entry 900,
// its outputs cleared. The sanitizers see any race the flag lets through.
TEST_F(English, OneCallerAtATime) {
  const Result alone = speak("Hello world.");
  ASSERT_EQ(alone.status, SX_STATUS_SUCCESS);
  std::atomic<int> ready{0};
  std::atomic<int> succeeded{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < 8) std::this_thread::yield();
      for (int i = 0; i < 6; ++i) {
        int32_t samples = -1;
        int16_t* pcm = reinterpret_cast<int16_t*>(1);
        int32_t count = -1;
        sx_vesk_word_alignment_t** words = reinterpret_cast<sx_vesk_word_alignment_t**>(1);
        const sx_status_t status = sx_vesk_synthesize(engine_, "Hello world.", params_, &samples, &pcm, &count, &words);
        if (status == SX_STATUS_SUCCESS) {
          EXPECT_EQ(std::vector<int16_t>(pcm, pcm + samples), alone.pcm);
          EXPECT_EQ(count, 3);
          sx_vesk_word_alignments_delete(count, words);
          sx_vesk_pcm_delete(pcm);
          succeeded.fetch_add(1);
        } else {
          EXPECT_EQ(status, SX_STATUS_INVALID_STATE);
          EXPECT_EQ(samples, 0);
          EXPECT_EQ(pcm, nullptr);
          EXPECT_EQ(count, 0);
          EXPECT_EQ(words, nullptr);
          EXPECT_EQ(take_error_messages(),
                    std::vector<std::string>{message(900, "Engine is in use by another thread.")});
          refused.fetch_add(1);
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_GT(succeeded.load(), 0);
  EXPECT_EQ(succeeded.load() + refused.load(), 48);
  EXPECT_EQ(speak("Hello world.").pcm, alone.pcm);  // the engine is idle again
}

}  // namespace
