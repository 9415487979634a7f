// The two locale packs compiled into the library, as YAML texts read like
// any pack file.
#include <array>
#include <utility>

#include "formatter/lang/builtin.hpp"

namespace vornask::formatter {

namespace {

// The named raw-string delimiter is needed: patterns such as "yyyy/MM/dd(E)" contain a parenthesis
// followed by a quote, which would end a plain raw string. Everything inside is YAML, so
// indentation counts and the line starting with # is a YAML comment. The weekday lists start at
// Sunday, matching weekday_index(), where Sunday is 0. The eras run in order of their first day:
// 2019-04-30 still belongs to 平成 and 2019-05-01 opens 令和. The only unit is "item", with no
// singular, so 1 and 3 print as 1点 and 3点. Amounts and names join without a blank, as in 1,500円.
constexpr std::string_view ja_jp = R"yaml(# Built-in locale pack ja-JP. Names, symbols, patterns and eras follow Unicode CLDR.
id: "ja-JP"
direction: "ltr"
writingMode: "horizontal-tb"
currencyDefault: "JPY"
number:
  groupSeparator: ","
  decimalSeparator: "."
dateFormats:
  default: "yyyy/MM/dd(E)"
  long: "yyyy年M月d日(E)"
  compact: "yyyy/MM/dd"
  wareki: "Gy年M月d日"
  wareki-compact: "GGy.M.d"
datetimeFormats:
  default: "yyyy/MM/dd(E) HH:mm"
  long: "yyyy年M月d日(E) HH:mm"
  ja: "yyyy年M月d日(E) HH:mm"
  date: "yyyy年M月d日(E)"
  wareki: "Gy年M月d日 HH:mm"
weekdaysShort: ["日", "月", "火", "水", "木", "金", "土"]
weekdaysLong: ["日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"]
monthsShort: ["1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"]
monthsLong: ["1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"]
dayPeriods: ["午前", "午後"]
currency:
  JPY:
    symbol: "¥"
    name: "円"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  USD:
    symbol: "$"
    name: "米ドル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  EUR:
    symbol: "€"
    name: "ユーロ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  GBP:
    symbol: "£"
    name: "英国ポンド"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  AUD:
    symbol: "$"
    name: "オーストラリア ドル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  CAD:
    symbol: "$"
    name: "カナダ ドル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  SGD:
    symbol: "$"
    name: "シンガポール ドル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  PHP:
    symbol: "₱"
    name: "フィリピン ペソ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  VND:
    symbol: "₫"
    name: "ベトナム ドン"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  IDR:
    symbol: "Rp"
    name: "インドネシア ルピア"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  MYR:
    symbol: "RM"
    name: "マレーシア リンギット"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  XOF:
    symbol: "F CFA"
    name: "西アフリカ CFA フラン"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  PLN:
    symbol: "zł"
    name: "ポーランド ズウォティ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  HUF:
    symbol: "Ft"
    name: "ハンガリー フォリント"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  TRY:
    symbol: "₺"
    name: "トルコ リラ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  BRL:
    symbol: "R$"
    name: "ブラジル レアル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  MXN:
    symbol: "$"
    name: "メキシコ ペソ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  KES:
    symbol: "KES "
    name: "ケニア シリング"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  TWD:
    symbol: "$"
    name: "新台湾ドル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  CNY:
    symbol: "￥"
    name: "中国人民元"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  THB:
    symbol: "฿"
    name: "タイ バーツ"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  SAR:
    symbol: "SAR "
    name: "サウジ リヤル"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  AED:
    symbol: "AED "
    name: "UAE ディルハム"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  JOD:
    symbol: "JOD "
    name: "ヨルダン ディナール"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
  INR:
    symbol: "₹"
    name: "インド ルピー"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount}{name}"
eras:
  - {name: "明治", abbr: "M", start: "1868-10-23"}
  - {name: "大正", abbr: "T", start: "1912-07-30"}
  - {name: "昭和", abbr: "S", start: "1926-12-25"}
  - {name: "平成", abbr: "H", start: "1989-01-08"}
  - {name: "令和", abbr: "R", start: "2019-05-01"}
eraYearOne: "元"
units:
  item: {other: "点"}
unitFormat: "{amount}{unit}"
percentFormat: "{amount}%"
fonts:
  uses: ["biz-ud", "ipamj-mincho", "noto-sans-mono"]
  default: "biz-udp-gothic"
  fallback: ["ipamj-mincho"]
)yaml";

// Uses the same placeholders as the Japanese text, and they must stay spelled as the formatting
// code substitutes them: {symbol}, {name}, {amount} and {unit}. Here nameFormat and unitFormat
// carry a blank, giving "5.00 US dollars" and "3 items". A currency has one name for all amounts,
// so 1 with two digits reads "1.00 US dollars", whereas the unit has a singular and gives "1
// item". The trailing blank in symbols such as "KES " is meant to print, because symbolFormat adds
// none: KES 500. JPY and CNY share one symbol here, while the Japanese text uses two different
// characters.
constexpr std::string_view en_us = R"yaml(# Built-in locale pack en-US. Names, symbols, patterns and eras follow Unicode CLDR.
id: "en-US"
direction: "ltr"
writingMode: "horizontal-tb"
currencyDefault: "USD"
number:
  groupSeparator: ","
  decimalSeparator: "."
dateFormats:
  default: "MMM d, y"
  long: "EEEE, MMMM d, y"
  compact: "MM/dd/yyyy"
datetimeFormats:
  default: "MMM d, y, h:mm a"
  long: "EEEE, MMMM d, y, h:mm a"
  date: "MMM d, y"
weekdaysShort: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
weekdaysLong: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
monthsShort: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
monthsLong: ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"]
dayPeriods: ["AM", "PM"]
currency:
  JPY:
    symbol: "¥"
    name: "Japanese yen"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  USD:
    symbol: "$"
    name: "US dollars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  EUR:
    symbol: "€"
    name: "euros"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  GBP:
    symbol: "£"
    name: "British pounds"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  AUD:
    symbol: "$"
    name: "Australian dollars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  CAD:
    symbol: "$"
    name: "Canadian dollars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  SGD:
    symbol: "$"
    name: "Singapore dollars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  PHP:
    symbol: "₱"
    name: "Philippine pesos"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  VND:
    symbol: "₫"
    name: "Vietnamese dong"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  IDR:
    symbol: "Rp"
    name: "Indonesian rupiahs"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  MYR:
    symbol: "RM"
    name: "Malaysian ringgits"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  XOF:
    symbol: "F CFA"
    name: "West African CFA francs"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  PLN:
    symbol: "zł"
    name: "Polish zlotys"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  HUF:
    symbol: "Ft"
    name: "Hungarian forints"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  TRY:
    symbol: "₺"
    name: "Turkish Lira"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  BRL:
    symbol: "R$"
    name: "Brazilian reals"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  MXN:
    symbol: "$"
    name: "Mexican pesos"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  KES:
    symbol: "KES "
    name: "Kenyan shillings"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  TWD:
    symbol: "$"
    name: "New Taiwan dollars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  CNY:
    symbol: "¥"
    name: "Chinese yuan"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  THB:
    symbol: "฿"
    name: "Thai baht"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  SAR:
    symbol: "SAR "
    name: "Saudi riyals"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  AED:
    symbol: "AED "
    name: "UAE dirhams"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  JOD:
    symbol: "JOD "
    name: "Jordanian dinars"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
  INR:
    symbol: "₹"
    name: "Indian rupees"
    symbolFormat: "{symbol}{amount}"
    nameFormat: "{amount} {name}"
units:
  item: {one: "item", other: "items"}
unitFormat: "{amount} {unit}"
percentFormat: "{amount}%"
fonts:
  uses: ["noto-sans", "noto-sans-mono"]
  default: "noto-sans"
)yaml";

// Pairs each id with its text. The id is written twice, here and on the text's own id line, and
// the two should be changed together. The array length is spelled out: one entry too many does not
// compile, but a length above the number of entries would add a pair with an empty id, which a
// lookup for an empty string would then match. The table and the texts are compile-time constants,
// so they are ready before any code runs.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> builtin_table{{
    {"ja-JP", ja_jp},
    {"en-US", en_us},
}};

}  // namespace

// Returns the raw YAML without parsing it. The view points into a string literal, so it stays
// valid for the whole run and the caller has nothing to free.
std::optional<std::string_view> builtin_yaml(std::string_view id) {
  for (const auto& [name, text] : builtin_table) {
    // The whole id must match, byte for byte: "ja", "ja_JP" and "JA-JP" all miss. There is no
    // fallback from one region or language to another, so a caller that wants one must choose the
    // id itself.
    if (name == id) {
      return text;
    }
  }
  // An unknown id is an ordinary outcome and not an error here. The empty optional lets the caller
  // tell it from a pack whose text is empty.
  return std::nullopt;
}

}  // namespace vornask::formatter
