/* Runs of entries that several languages' constant tables share, spelled
 * once. Only the per-language table files include this header. */
#ifndef SX_TEXT_NORMALIZERS_CHARACTER_RUNS_H
#define SX_TEXT_NORMALIZERS_CHARACTER_RUNS_H

/* ---- Valid characters ---- */
#define SX_RUN_SENTENCE_MARKS ".", ":", ",", "\"", "?", "!"
#define SX_RUN_LATIN_LOWER                                                                       \
  "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", \
      "t", "u", "v", "w", "x", "y", "z"
#define SX_RUN_LATIN_UPPER                                                                       \
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", \
      "T", "U", "V", "W", "X", "Y", "Z"
/* Each upper-case letter followed by its lower-case letter. */
#define SX_RUN_LATIN_PAIRS                                                                       \
  "A", "a", "B", "b", "C", "c", "D", "d", "E", "e", "F", "f", "G", "g", "H", "h", "I", "i", "J", \
      "j", "K", "k", "L", "l", "M", "m", "N", "n", "O", "o", "P", "p", "Q", "q", "R", "r", "S",   \
      "s", "T", "t", "U", "u", "V", "v", "W", "w", "X", "x", "Y", "y", "Z", "z"
#define SX_RUN_DIGITS "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"
#define SX_RUN_DEGREES_POWERS "°", "º", "²", "³"
/* 13 currency signs. */
#define SX_RUN_CURRENCY "$", "€", "¥", "₪", "£", "₩", "₺", "₱", "₽", "฿", "₴", "₹", "¢"
/* 11 dashes, curly quotes, the fraction slash and the ellipsis. */
#define SX_RUN_DASHES "−", "–", "‒", "—", "―", "’", "‘", "”", "“", "⁄", "…"
/* Arrows (">" also for "->" and "=>"), the comparison signs, the
 * multiplication sign and the section sign. */
#define SX_RUN_ARROWS_SIGNS "→", "⇒", ">", "<", "≥", "≤", "×", "§"
/* The signs read beside numbers and units in every language: plus or
 * minus, the fractions one half, one quarter and three quarters, the micro
 * sign and the Greek mu written for it, and the signs of calculations:
 * division, approximately equal, not equal, the middle dot, pi and the
 * caret of a power. */
#define SX_RUN_NUMBER_SIGNS "±", "½", "¼", "¾", "µ", "μ", "÷", "≈", "≠", "·", "π", "^"

/* ---- Unit abbreviations: the 92-row base list in chunks ---- */
#define SX_UNITS_DEGREES "°", "º", "°C", "ºC", "°F", "ºF"
#define SX_UNITS_LENGTHS                                                                         \
  "M", "M2", "M²", "M3", "M³", "CM", "CM2", "CM²", "CM3", "CM³", "MM", "MM2", "MM²", "MM3",       \
      "MM³", "KM", "KM2", "KM²", "KM3", "KM³", "DM", "DM2", "DM²", "DM3", "DM³", "FT", "FT2",     \
      "FT²", "FT3", "FT³", "YD", "YD2", "YD²", "YD3", "YD³", "MI", "MI2", "MI²", "MI3", "MI³"
#define SX_UNITS_MASSES "G", "KG", "MG", "OZ", "LB", "LBS", "L", "ML"
#define SX_UNITS_VOLUMES "GAL", "QT", "PT", "S"
#define SX_UNITS_TIMES_DATA "MIN", "H", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"
#define SX_UNITS_RATES "KBPS", "MBPS"
#define SX_UNITS_FREQUENCIES "HZ", "MHZ", "GHZ", "THZ"
#define SX_UNITS_POWERS                                                                          \
  "KW", "MW", "GW", "TW", "PW", "KWH", "MWH", "GWH", "TWH", "PWH", "PA", "KPA", "V", "KV", "RPM", \
      "KCAL", "DB"
#define SX_UNITS_EN_EXTRA "MPH", "BPS", "PPM", "MA", "MMHG", "NM"

/* ---- Split-off symbols ---- */
#define SX_SYMBOLS_MARKS "@", "%", "&", "\n", "_", "(", ")"
#define SX_SYMBOLS_DEGREES "°C", "ºC", "°F", "ºF", "°", "º"
#define SX_SYMBOLS_AREAS                                                                          \
  "M²", "M³", "CM²", "CM³", "MM²", "MM³", "KM²", "KM³", "DM²", "DM³", "FT²", "FT³", "YD²", "YD³", \
      "MI²", "MI³"
#define SX_SYMBOLS_RATES "KBPS", "MBPS", "MHZ", "GHZ", "RPM", "KCAL"
/* The arrows come first so that "=>" is matched before "=" and ">", ">="
 * before ">" and "=", and "§§" before "§". */
#define SX_SYMBOLS_OPERATORS \
  "→", "⇒", "->", "=>", SX_SYMBOLS_COMPARISONS, "×", "§§", "§", "+", "=", "/"
/* The comparison signs, each two-character sign before its first
 * character: at least, at most (each in two spellings), greater, less. */
#define SX_SYMBOLS_COMPARISONS ">=", "<=", "≥", "≤", ">", "<"
#define SX_SYMBOLS_QUOTES "…", "”", "“"

/* ---- Punctuation ---- */
#define SX_PUNCTUATION_BASE ".", ":", ",", "\"", "?", "!", "\n"

#endif /* SX_TEXT_NORMALIZERS_CHARACTER_RUNS_H */
