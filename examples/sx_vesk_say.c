/* sx_vesk_say: speaks a sentence into a WAV file with the public C interface
 * and prints what it said: the sample rate, the duration and every word with
 * its phonemes and times.
 *
 *   sx_vesk_say [--device DEVICE] [--rate RATE] [--seed N] MODEL OUTPUT.wav TEXT...
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sx_vesk.h"

static const char* program = "sx_vesk_say";

/* The caller picks the stream: standard output for --help, which exits with 0, and standard error
   when arguments are missing, which exits with 2. */
static void usage(FILE* out) {
  fprintf(out,
          "Usage: %s [--device DEVICE] [--rate RATE] [--seed N] MODEL OUTPUT.wav TEXT...\n"
          "\n"
          "Speaks TEXT with the model MODEL (.sx) and writes it to OUTPUT.wav.\n"
          "\n"
          "Options:\n"
          "  --device DEVICE  compute device: best (default), cpu, cpu:N, gpu, gpu:N\n"
          "  --rate RATE      speech rate, 0.7 to 1.3 (default 1.0)\n"
          "  --seed N         random state of the sampler, 0 or more (default 1)\n"
          "  --help           show this help and exit\n",
          program);
}

/* Prints the calling thread's error messages after a failed call. */
static int fail(const char* what, sx_status_t status) {
  char** messages = NULL;
  int32_t depth = 0;
  fprintf(stderr, "%s: %s failed: %s\n", program, what, sx_status_to_string(status));
  /* The stack is read and freed only if the call does not answer SX_STATUS_INVALID_STATE. The
     depth starts at 0, so a call that leaves it alone prints no messages. */
  if (sx_get_error_stack(&messages, &depth) != SX_STATUS_INVALID_STATE) {
    for (int32_t i = 0; i < depth; ++i) fprintf(stderr, "  %s\n", messages[i]);
    sx_free_error_stack(messages);
  }
  /* The fixed 1 is the program's exit status for a failed call, so a caller can return it or store
     it in result. */
  return 1;
}

/* Prints one line a word and, indented below it, one a phoneme. A null phoneme is skipped, but a
   word is read unchecked, so the first count entries must be non-null. With a count of 0, words is
   never read and may be null. */
static void print_alignments(int32_t count, sx_vesk_word_alignment_t** words) {
  for (int32_t i = 0; i < count; ++i) {
    const sx_vesk_word_alignment_t* word = words[i];
    printf("  %7.3f %7.3f  %s\n", word->start_sec, word->end_sec, word->word);
    for (int32_t p = 0; p < word->phoneme_count; ++p) {
      const sx_vesk_phoneme_alignment_t* phoneme = word->phonemes[p];
      if (phoneme == NULL) continue;
      printf("      %7.3f %7.3f  %s\n", phoneme->start_sec, phoneme->end_sec, phoneme->phoneme);
    }
  }
}

int main(int argc, char** argv) {
  const char* device = "best";
  double rate = 1.0;
  long long seed = 1;
  int first = 1;
  /* Options come before MODEL: the loop stops at the first argument without a leading "--", and
     later ones count as text. Each option but --help takes two arguments, so with `--rate 1.2 m.sx
     out.wav Hi` first goes from 1 to 3, the place of m.sx. A repeated option keeps its last value. */
  while (first < argc && strncmp(argv[first], "--", 2) == 0) {
    const char* option = argv[first];
    if (strcmp(option, "--help") == 0) {
      usage(stdout);
      return 0;
    }
    /* Must come before argv[first + 1] is used as the value; --help is handled above because it
       has none. */
    if (first + 1 >= argc) {
      fprintf(stderr, "%s: option '%s' needs a value\n", program, option);
      return 2;
    }
    const char* value = argv[first + 1];
    char* end = NULL;
    /* The number parsers set errno on a range error but do not clear it, so a value left from
       earlier would reject a good number. */
    errno = 0;
    if (strcmp(option, "--device") == 0) {
      device = value;
    } else if (strcmp(option, "--rate") == 0) {
      rate = strtod(value, &end);
      /* Refuses text without a number ("abc"), trailing characters ("1.2x") and values out of a
         double's range. The limits of the speech rate are not checked here: 1.5 passes on to the
         parameter setter, whose status decides. */
      if (end == value || *end != '\0' || errno != 0) {
        fprintf(stderr, "%s: invalid rate '%s'\n", program, value);
        return 2;
      }
    } else if (strcmp(option, "--seed") == 0) {
      seed = strtoll(value, &end, 10);
      if (end == value || *end != '\0' || errno != 0 || seed < 0) {
        fprintf(stderr, "%s: invalid seed '%s'\n", program, value);
        return 2;
      }
    } else {
      fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help' for more information.\n", program, option,
              program);
      return 2;
    }
    first += 2;
  }
  /* MODEL, OUTPUT.wav and at least one word of text must remain. */
  if (argc - first < 3) {
    usage(stderr);
    return 2;
  }
  const char* model = argv[first];
  const char* output = argv[first + 1];

  /* The words of the text, joined by single spaces. */
  size_t length = 0;
  /* Counts one extra byte a word for the space. "Hi" and "you" give 3 + 4 = 7, so 8 bytes are
     allocated for the 7 that "Hi you" and its terminator take. */
  for (int i = first + 2; i < argc; ++i) length += strlen(argv[i]) + 1;
  char* text = malloc(length + 1);
  if (text == NULL) return fail("allocating the text", SX_STATUS_OUT_OF_MEMORY);
  /* strcat looks for the end of the string, so the fresh buffer must start out empty. */
  text[0] = '\0';
  for (int i = first + 2; i < argc; ++i) {
    if (i > first + 2) strcat(text, " ");
    strcat(text, argv[i]);
  }

  /* Everything the cleanup touches is set before the first goto, so a jump to done never passes on
     an indeterminate pointer. The result stays a failure until the last step has succeeded. */
  int result = 1;
  sx_vesk_t* engine = NULL;
  sx_vesk_synthesize_params_t* params = NULL;
  int16_t* pcm = NULL;
  int32_t samples = 0;
  int32_t word_count = 0;
  sx_vesk_word_alignment_t** words = NULL;
  int32_t sample_rate = 0;
  sx_status_t status;

  if ((status = sx_vesk_init(model, device, &engine)) != SX_STATUS_SUCCESS) {
    result = fail("opening the model", status);
    goto done;
  }
  /* The chain stops at the first call that fails, and status keeps that call's code for the
     message. */
  if ((status = sx_vesk_synthesize_params_init(&params)) != SX_STATUS_SUCCESS ||
      (status = sx_vesk_synthesize_params_set_speech_rate(params, (float)rate)) != SX_STATUS_SUCCESS ||
      (status = sx_vesk_synthesize_params_set_random_state(params, seed)) != SX_STATUS_SUCCESS) {
    result = fail("setting the parameters", status);
    goto done;
  }
  if ((status = sx_vesk_sample_rate(engine, &sample_rate)) != SX_STATUS_SUCCESS) {
    result = fail("reading the sample rate", status);
    goto done;
  }
  /* In memory first, for the sample count; then the same seed to the file. */
  if ((status = sx_vesk_synthesize(engine, text, params, &samples, &pcm, &word_count, &words)) !=
      SX_STATUS_SUCCESS) {
    result = fail("synthesis", status);
    goto done;
  }
  /* The first run's alignments are released and the variables reset before the second call fills
     them again. Without the reset, a failure there could make the cleanup delete the same words
     twice. */
  sx_vesk_word_alignments_delete(word_count, words);
  words = NULL;
  word_count = 0;
  if ((status = sx_vesk_synthesize_to_file(engine, text, params, output, &word_count, &words)) !=
      SX_STATUS_SUCCESS) {
    result = fail("writing the WAV file", status);
    goto done;
  }

  printf("text:        %s\n", text);
  printf("sample rate: %d Hz\n", (int)sample_rate);
  /* The cast keeps the division from dropping the fraction: 33075 samples at 22050 Hz print as
     1.500 s. The count comes from the run in memory, the words below from the run to the file. */
  printf("duration:    %.3f s (%d samples)\n", (double)samples / sample_rate, (int)samples);
  printf("written to:  %s\n", output);
  printf("words (start, end in seconds) and their phonemes:\n");
  print_alignments(word_count, words);
  result = 0;

/* Success falls through to here as well, so both ways out release the same things, the engine
   after what was made with it. */
done:
  sx_vesk_word_alignments_delete(word_count, words);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  free(text);
  return result;
}
