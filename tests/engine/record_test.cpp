/*
 * Checks that the model writer and the engine's reader agree on the record format, with hand-built
 * bytes as the reference for both. Bytes go into a memory file, sx_record_read decodes them
 * through the langinf descriptor, and the test compares the fields and frees the record. Further
 * tests feed damaged copies, incomplete descriptors and bad model headers, and read back the
 * records of generated models. Error messages collect in a stack shared by the whole process, so
 * the fixture empties it before each test and the table loops begin a new call for each row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "model/langinf.h"
#include "model/model_header.h"
#include "model/record.h"
#include "modelwriter/langinf.h"
#include "modelwriter/model.h"
#include "support/error_stack.h"
#include "support/files.h"

using sx_test::MemoryFile;
using sx_test::message;
using sx_test::take_error_messages;

namespace {

using ByteVec = std::vector<uint8_t>;

// Hand-built from the record layout, independently of any writer:
// code "en", name "xx", symbols {"a", "bc"}, extra {list_a {"a"}, value 7,
// list_b {"."}, list_c {}, flag_a 1, flag_b 0}. Body 39 bytes, record 55.
const ByteVec kFullRecord = {
    0x37, 0, 0, 0, 'L', 'A', 'N', 'G', 'I', 'N', 'F', 0, 1, 0, 0, 0,  // header
    'e', 'n', 0, 'x', 'x', 0, 1, 1,                                   // code, name, presence
    2, 0, 0, 0, 'a', 0, 'b', 'c', 0,                                  // symbols
    1, 0, 0, 0, 'a', 0,                                               // list_a
    7, 0, 0, 0,                                                       // value
    1, 0, 0, 0, '.', 0,                                               // list_b
    0, 0, 0, 0,                                                       // list_c
    1, 0,                                                             // flag_a, flag_b
};

// Code "de", empty name, neither symbols nor extra: a 6-byte body.
const ByteVec kBareRecord = {0x16, 0, 0, 0, 'L', 'A', 'N', 'G', 'I', 'N', 'F', 0, 1, 0, 0, 0,
                             'd',  'e', 0, 0, 0, 0};

// Drops the 16-byte frame: a 4-byte length, an 8-byte tag and a 4-byte version. The length counts
// the frame too, so kFullRecord holds 0x37 = 55 for a body of 39 bytes.
ByteVec body_of(const ByteVec& record) { return ByteVec(record.begin() + 16, record.end()); }

// The writer's input for kFullRecord. list_c and flag_b are left at their defaults, which must
// come out as a count of 0 and a byte of 0.
sx_model::LangInf full_langinf() {
  sx_model::LangInf record;
  record.code = "en";
  record.name = "xx";
  record.symbols = std::vector<std::string>{"a", "bc"};
  sx_model::LangInfExtra extra;
  extra.list_a = {"a"};
  extra.value = 7;
  extra.list_b = {"."};
  extra.flag_a = true;
  record.extra = extra;
  return record;
}

// What one read gave. A record that is not null belongs to the caller, who releases it with
// sx_vesk_langinf_free.
struct ReadResult {
  sx_status_t status;
  sx_vesk_langinf_t* record;
  long position;
};

// Reads one framed record (the argument 1) from the start of `bytes`. The position is taken here
// because the file is gone once the function returns; it shows how far the reader went.
ReadResult read_langinf(const ByteVec& bytes) {
  MemoryFile file(bytes);
  sx_vesk_langinf_t* record = nullptr;
  const sx_status_t status = sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file.get(), &record);
  return {status, record, file.position()};
}

std::vector<std::string> strings(const sx_string_list_t& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.count; ++i) out.emplace_back(list.strings[i]);
  return out;
}

class Records : public ::testing::Test {
 protected:
  // Messages are handed out only once a call has begun. The first begin therefore lets those of
  // earlier tests be drained, and the second starts the call under which this test's own messages
  // are collected.
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
    sx_error_stack_begin_call();
  }
};

TEST_F(Records, WriterProducesTheHandBuiltBytes) {
  EXPECT_EQ(sx_model::langinf_record(full_langinf()).data(), kFullRecord);
  sx_model::LangInf bare;
  bare.code = "de";
  EXPECT_EQ(sx_model::langinf_record(bare).data(), kBareRecord);
}

TEST_F(Records, ReaderDecodesTheHandBuiltBytes) {
  ReadResult full = read_langinf(kFullRecord);
  ASSERT_EQ(full.status, SX_STATUS_SUCCESS);
  // The whole record, frame included; sx_vesk_langinf_size below counts the body alone and gives
  // 39.
  EXPECT_EQ(full.position, 55);
  sx_vesk_langinf_t* r = full.record;
  EXPECT_STREQ(r->code, "en");
  EXPECT_STREQ(r->name, "xx");
  ASSERT_NE(r->symbols, nullptr);
  EXPECT_EQ(strings(*r->symbols), (std::vector<std::string>{"a", "bc"}));
  // The result is a position counted from 1, with 0 for a string that is not in the list. "b" is
  // only the start of "bc" and must not match.
  EXPECT_EQ(sx_string_list_find(r->symbols, "bc"), 2);
  EXPECT_EQ(sx_string_list_find(r->symbols, "b"), 0);
  ASSERT_NE(r->extra, nullptr);
  EXPECT_EQ(strings(r->extra->list_a), (std::vector<std::string>{"a"}));
  EXPECT_EQ(r->extra->value, 7);
  EXPECT_EQ(strings(r->extra->list_b), (std::vector<std::string>{"."}));
  EXPECT_EQ(r->extra->list_c.count, 0);
  EXPECT_EQ(r->extra->flag_a, 1);
  EXPECT_EQ(r->extra->flag_b, 0);
  EXPECT_EQ(sx_vesk_langinf_size(nullptr, r), 39u);
  sx_vesk_langinf_free(r);

  ReadResult bare = read_langinf(kBareRecord);
  ASSERT_EQ(bare.status, SX_STATUS_SUCCESS);
  EXPECT_STREQ(bare.record->code, "de");
  // An empty name is still a string, while absent symbols and an absent extra part are null
  // pointers. Callers have to test those two before using them.
  EXPECT_STREQ(bare.record->name, "");
  EXPECT_EQ(bare.record->symbols, nullptr);
  EXPECT_EQ(bare.record->extra, nullptr);
  sx_vesk_langinf_free(bare.record);
  EXPECT_TRUE(take_error_messages().empty());
}

TEST_F(Records, FlagBytesAndCodeAreNormalised) {
  ByteVec body = body_of(kFullRecord);
  // The code takes three bytes, the third being its terminator. Whatever the file holds there, the
  // code must still end after "en". In the same way any flag byte other than 0 is read as 1, here
  // 9 and 200.
  body[2] = 'x';             // third code byte
  body[body.size() - 2] = 9;  // flag_a
  body[body.size() - 1] = 200;  // flag_b
  void* out = nullptr;
  size_t consumed = 0;
  ASSERT_EQ(sx_vesk_langinf_deserialize(nullptr, nullptr, body.data(), body.size(), &out, &consumed),
            SX_STATUS_SUCCESS);
  auto* r = static_cast<sx_vesk_langinf_t*>(out);
  EXPECT_EQ(consumed, body.size());
  EXPECT_STREQ(r->code, "en");
  EXPECT_EQ(r->extra->flag_a, 1);
  EXPECT_EQ(r->extra->flag_b, 1);
  sx_vesk_langinf_free(r);
}

TEST_F(Records, DamagedRecordsFailCleanly) {
  const std::string format = message(105, "Vesk model (.sx) file has incorrect format or belongs to a different platform.");
  const std::string range = message(111, "Sorvantix Error.");
  const std::string read = message(202, "Failed to read from file.");
  // A record as it sits in a model: more bytes follow it.
  ByteVec model = kFullRecord;
  // With these five bytes behind the record, a length that is one too large can still be read in
  // full. The row "length +1" thus fails because 40 body bytes were announced and the fields use
  // 39, not because the file ended.
  model.insert(model.end(), {'z', 'e', 'l', 't', 'o'});

  // Overwrites bytes in place and does not grow the copy, so offset plus size must stay within the
  // 60 bytes of `model`. Offset 4 is the tag, 12 the version, and 24 the symbol count (16 bytes of
  // frame, then 8 of code, name and presence flags).
  auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
    ByteVec copy = model;
    std::memcpy(copy.data() + offset, bytes.data(), bytes.size());
    return copy;
  };
  // Replaces only the length field. The value is copied in the machine's own byte order, which is
  // the record's order on a little-endian machine.
  auto length = [&](int32_t value) {
    ByteVec copy = model;
    std::memcpy(copy.data(), &value, 4);
    return copy;
  };
  // A record whose name runs to the end of its body.
  const ByteVec unterminated = {0x16, 0, 0, 0, 'L', 'A', 'N', 'G', 'I', 'N', 'F', 0, 1, 0, 0, 0,
                                'e',  'n', 0, 'x', 'x', 'x'};

  // The smallest record is 22 bytes, the 16 of the frame and 6 of body as in kBareRecord, so 21 is
  // refused. In the last row, a symbol count of 3 makes the reader take the first two bytes of
  // list_a as a third string. The next count is then read from the bytes 0, 0, 'a', 0, which is
  // 0x610000 and far more than the body can hold.
  const struct {
    const char* name;
    ByteVec bytes;
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"bad tag", with(4, {'L', 'A', 'N', 'G', 'I', 'N', 'X'}), SX_STATUS_INVALID_ARGUMENT, {range}},
      {"bad version", with(12, {2}), SX_STATUS_INVALID_ARGUMENT, {range}},
      {"length +1", length(0x38), SX_STATUS_RUNTIME_ERROR, {range}},
      {"length -1", length(0x36), SX_STATUS_INVALID_ARGUMENT, {format}},
      {"length below the smallest record", length(21), SX_STATUS_INVALID_ARGUMENT, {range}},
      {"negative length", length(-1), SX_STATUS_INVALID_ARGUMENT, {range}},
      {"length past the end of the file", length(0x7fffffff), SX_STATUS_IO_ERROR, {read}},
      {"truncated header", ByteVec(kFullRecord.begin(), kFullRecord.begin() + 10), SX_STATUS_IO_ERROR,
       {sx_test::tag("c8cd6c1")}},
      {"truncated body", ByteVec(kFullRecord.begin(), kFullRecord.begin() + 40), SX_STATUS_IO_ERROR, {read}},
      {"unterminated string", unterminated, SX_STATUS_INVALID_ARGUMENT, {format}},
      {"huge count", with(24, {0, 0, 0, 0x40}), SX_STATUS_INVALID_ARGUMENT, {format}},
      {"negative count", with(24, {0xff, 0xff, 0xff, 0xff}), SX_STATUS_INVALID_ARGUMENT, {format}},
      {"count one above the strings", with(24, {3}), SX_STATUS_INVALID_ARGUMENT, {format}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row with its own messages, so that the comparison below sees none from the row
    // before.
    sx_error_stack_begin_call();
    ReadResult result = read_langinf(c.bytes);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.record, nullptr);
    EXPECT_EQ(take_error_messages(), c.messages);
  }
}

TEST_F(Records, DescriptorSlotsAreRequired) {
  const sx_record_descriptor_t empty = {};
  MemoryFile file(kFullRecord);
  void* out = nullptr;
  // Unframed without read_from_file; framed with neither reader.
  EXPECT_EQ(sx_record_read(&empty, nullptr, 0, file.get(), &out), SX_STATUS_INVALID_ARGUMENT);
  // The tag and version are filled in, so what the framed read still lacks is a function to decode
  // the body.
  sx_record_descriptor_t tagged = {};
  tagged.tag = sx_vesk_langinf_tag;
  tagged.version = sx_vesk_langinf_version;
  EXPECT_EQ(sx_record_read(&tagged, nullptr, 1, file.get(), &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_record_write(&empty, nullptr, file.get(), nullptr), SX_STATUS_INVALID_ARGUMENT);
  // One message for each of the three refused calls. They add up because no new call is begun
  // between them.
  const std::string no_op = message(110, "Sorvantix Error.");
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{no_op, no_op, no_op}));
}

TEST_F(Records, WriteChecksTheSize) {
  // The record's body through the descriptor's size and serialize.
  ReadResult full = read_langinf(kFullRecord);
  ASSERT_EQ(full.status, SX_STATUS_SUCCESS);
  {
    MemoryFile file({});
    ASSERT_EQ(sx_record_write(&sx_vesk_langinf_descriptor, nullptr, file.get(), full.record), SX_STATUS_SUCCESS);
    // The position after writing is the number of bytes written. The comparison below shows that
    // sx_record_write puts out the body alone, 39 bytes without the frame.
    ByteVec written(static_cast<size_t>(file.position()));
    // A stream open for both must be repositioned between writing and reading, and the reading has
    // to start at the first byte.
    std::rewind(file.get());
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), file.get()), written.size());
    EXPECT_EQ(written, body_of(kFullRecord));
  }
  // A file writer that writes one byte less than the size it announces.
  sx_record_descriptor_t short_writer = sx_vesk_langinf_descriptor;
  // Reports success after a single byte, while `size` promises 2. The mismatch has to be found by
  // sx_record_write itself. Only this copy of the descriptor is changed, and neither function
  // looks at the record it is given.
  short_writer.write_to_file = [](void*, FILE* f, const void*) {
    std::fputc(0, f);
    return SX_STATUS_SUCCESS;
  };
  short_writer.size = [](void*, const void*) -> size_t { return 2; };
  MemoryFile file({});
  EXPECT_EQ(sx_record_write(&short_writer, nullptr, file.get(), full.record), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{message(111, "Sorvantix Error.")}));
  sx_vesk_langinf_free(full.record);
}

TEST_F(Records, ModelHeader) {
  // Builds the 17 bytes of a header: 4 of magic, 5 of version, 4 flags and a 4-byte count, lowest
  // byte first. The count is made unsigned before shifting, so -1 becomes four 0xff bytes.
  auto header = [](const std::string& magic, const std::string& version, int32_t count) {
    ByteVec bytes(magic.begin(), magic.end());
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.insert(bytes.end(), {1, 0, 1, 0});
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
    bytes.push_back(0x55);  // the acoustic tree would follow
    return bytes;
  };
  const ByteVec good = header("vesk", "2.0.0", 2);
  const std::string read = message(202, "Failed to read from file.");
  const std::string count = sx_test::tag("b222590");
  // The expected positions show the order of the checks: a bad magic stops the reader after 4
  // bytes and a bad version after 9, while the count is judged once all 17 are read. Only counts 1
  // and 2 pass. The unprintable byte in the version appears as `?` in the message.
  const struct {
    const char* name;
    ByteVec bytes;
    sx_status_t status;
    long position;  // where reading stopped
    std::vector<std::string> messages;
  } cases[] = {
      {"good", good, SX_STATUS_SUCCESS, 17, {}},
      {"one id per symbol", header("vesk", "2.0.0", 1), SX_STATUS_SUCCESS, 17, {}},
      {"bad magic", header("VESK", "2.0.0", 1), SX_STATUS_INVALID_ARGUMENT, 4,
       {message(105, "Vesk model (.sx) file has incorrect format or belongs to a different platform.")}},
      {"bad version", header("vesk", "1.9.\x01", 1), SX_STATUS_INVALID_ARGUMENT, 9,
       {message(106, "Vesk model (.sx) file belongs to a different version of the library. File is `1.9.?` "
                     "while library is `2.0.0`.")}},
      {"count 0", header("vesk", "2.0.0", 0), SX_STATUS_INVALID_ARGUMENT, 17, {count}},
      {"count 3", header("vesk", "2.0.0", 3), SX_STATUS_INVALID_ARGUMENT, 17, {count}},
      {"count -1", header("vesk", "2.0.0", -1), SX_STATUS_INVALID_ARGUMENT, 17, {count}},
      {"short magic", ByteVec(good.begin(), good.begin() + 3), SX_STATUS_IO_ERROR, 3, {read}},
      {"short version", ByteVec(good.begin(), good.begin() + 8), SX_STATUS_IO_ERROR, 8, {read}},
      {"short header", ByteVec(good.begin(), good.begin() + 16), SX_STATUS_IO_ERROR, 16, {read}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sx_error_stack_begin_call();
    MemoryFile file(c.bytes);
    sx_vesk_model_header_t* out = nullptr;
    EXPECT_EQ(sx_vesk_model_header_read(file.get(), &out), c.status);
    EXPECT_EQ(file.position(), c.position);
    EXPECT_EQ(take_error_messages(), c.messages);
    if (c.status == SX_STATUS_SUCCESS) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(out->flags, out->flags + 4), (std::vector<uint8_t>{1, 0, 1, 0}));
      // Writing it back gives the same 17 bytes.
      MemoryFile copy({});
      ASSERT_EQ(sx_vesk_model_header_write(copy.get(), out), SX_STATUS_SUCCESS);
      ByteVec written(17);
      std::rewind(copy.get());
      ASSERT_EQ(std::fread(written.data(), 1, 17, copy.get()), 17u);
      // Only the first 17 bytes are compared, since the 0x55 behind them is not part of the
      // header.
      EXPECT_EQ(written, ByteVec(c.bytes.begin(), c.bytes.begin() + 17));
    } else {
      EXPECT_EQ(out, nullptr);
    }
    // Also reached for refused headers, where `out` is null and free does nothing.
    free(out);
  }
}

// The language records of every generated model: the writer's bytes read back
// through the engine's reader, at their place in the file.
TEST_F(Records, GeneratedModelRecordsReadBack) {
  // The sentence-final and phrase marks the engine looks up per language.
  const std::vector<std::pair<std::string, std::vector<std::string>>> marks = {
      {"en", {"?", "!", ":", ","}},          {"de", {".", "?", "!", ":", ","}},
      {"fr", {".", "?", "!", ":", ","}},     {"es", {".", "?", "!", ":", ","}},
      {"it", {".", "?", "!", ":", ","}},     {"pt", {".", "?", "!", ":", ","}},
      {"ko", {".", "?", "!", ","}},          {"ja", {"！", "？", "。", "、"}},
  };
  for (const auto& [code, wanted] : marks) {
    SCOPED_TRACE(code);
    const sx_model::ModelSpec spec = sx_model::make_spec(code);
    // Character limit and the two records; the acoustic and sub-model
    // sections are left out of this test.
    sx_model::Bytes bytes;
    // The reads below rely on this order: the limit as four plain bytes, then the model's record,
    // then the sub-model's.
    sx_model::write_character_limit(spec, bytes);
    sx_model::write_model_langinf(spec, bytes);
    sx_model::write_sub_langinf(spec, bytes);
    MemoryFile file(bytes.data());
    int32_t limit = 0;
    ASSERT_EQ(std::fread(&limit, 4, 1, file.get()), 1u);
    EXPECT_EQ(limit, spec.max_character_limit);
    for (int which = 0; which < 2; ++which) {
      sx_vesk_langinf_t* record = nullptr;
      ASSERT_EQ(sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file.get(), &record), SX_STATUS_SUCCESS);
      EXPECT_EQ(std::string(record->code), code);
      ASSERT_NE(record->symbols, nullptr);
      EXPECT_EQ(strings(*record->symbols), spec.symbols());
      // Positions count from 1, so a result above 0 means that the mark is present.
      for (const std::string& mark : wanted) EXPECT_GT(sx_string_list_find(record->symbols, mark.c_str()), 0) << mark;
      // The appended sentence-final symbol is one of the symbols.
      ASSERT_NE(record->extra, nullptr);
      ASSERT_GE(record->extra->list_b.count, 1);
      EXPECT_GT(sx_string_list_find(record->symbols, record->extra->list_b.strings[0]), 0);
      sx_vesk_langinf_free(record);
    }
    // Both records end exactly where the writer stopped, with no bytes left over.
    EXPECT_EQ(file.position(), static_cast<long>(bytes.size()));
  }
}

TEST_F(Records, ModelAssemblyNamesMissingSections) {
  const sx_model::ModelSpec spec = sx_model::make_spec("en");
  const std::vector<std::string> missing = sx_model::missing_sections(spec);
  // Either outcome is valid: a spec with all its sections must build, and one without must throw
  // an error that names the first missing section. The exception is caught by hand so that its
  // text can be examined.
  if (missing.empty()) {
    EXPECT_GT(sx_model::build_model(spec).size(), 0u);
  } else {
    try {
      sx_model::build_model(spec);
      ADD_FAILURE() << "a model without all sections was built";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(missing[0]), std::string::npos) << e.what();
    }
  }
  // An unknown language code is refused with an exception, before there is any spec to build from.
  EXPECT_THROW(sx_model::make_spec("xx"), std::runtime_error);
  // The same spec gives the same bytes.
  EXPECT_EQ(sx_model::build_model(spec, true).data(), sx_model::build_model(spec, true).data());
}

}  // namespace
