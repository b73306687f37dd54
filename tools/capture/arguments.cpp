/*
 * Turns the vellmora-capture command line into CaptureArgs and prints the usage from the same two
 * tables, so names, ranges, defaults and help cannot drift apart. commandTable, indexed by
 * CaptureCommand, gives each command's name, output operand and help; options gives each option's
 * commands as a bit mask, its value kind and range, and functions that store a value or read its
 * default. parseCaptureArgs first looks for help or version anywhere, then reads the command from
 * argv[1], then routes each later word through takeOption or takeOutput, and ends with
 * checkComplete for what needs the whole line. Ranges ending at showEnd are resolved against
 * showLengthMs each time they are checked or shown.
 */
#include "tools/capture/arguments.h"

#include <algorithm>
#include <string_view>

#include "sequencer/part_table.h"
#include "tools/capture/picture.h"
#include "tools/capture/show_stepper.h"

namespace {

// One bit per command by its enum value: Frames 1, Video 2, Bench 4, Check 8. An option applies to
// a command when its mask has that command's bit.
constexpr unsigned bit(CaptureCommand command) { return 1u << static_cast<int>(command); }
constexpr unsigned frames = bit(CaptureCommand::Frames);
constexpr unsigned video = bit(CaptureCommand::Video);
constexpr unsigned bench = bit(CaptureCommand::Bench);
constexpr unsigned check = bit(CaptureCommand::Check);

struct Command {
    const char* name;
    const char* operand;  // the path it writes, or "" for none
    const char* help;
};

// Indexed by CaptureCommand.
const Command commandTable[] = {
    {"frames", "DIR",
     "PNG files DIR/frame-MMMMMM.png at the show times MS; DIR and missing folders above it are "
     "created"},
    {"video", "FILE.mp4",
     "the show with its music, always MP4 (H.264, AAC), so FILE must end in .mp4; missing "
     "folders are created; an existing FILE is kept unless --force"},
    {"bench", "",
     "per part, its init and frame times, and the floor frame; with --scale, the same for a "
     "picture drawn that many times larger"},
    {"check", "", "the whole show, failing on the first OpenGL error"},
};

// True for frames and video. The command must be one of the four table rows; Help and Version have
// none, and the callers never pass them.
bool takesOutput(CaptureCommand command) {
    return *commandTable[static_cast<int>(command)].operand != '\0';
}

enum class Value {
    None,    // a flag
    Number,  // a whole number from low to high
    Rate,    // one of captureRates
    Times,   // MS[,MS...], each a show time before the show's end
};

// high for a range that ends where the show does.
constexpr uint32_t showEnd = UINT32_MAX;

// An option is required when its command cannot do without it (checkComplete says so).
enum class Need { Optional, Required };

// store is called once per value, and once per time for a Times list. stored is read only when
// help contains %d, so an option whose help has %d must have it.
struct Option {
    const char* name;
    unsigned commands;
    Need need;
    Value value;
    const char* valueName;
    uint32_t low, high;
    // The usage's line: %r stands for the allowed values, %d for the default.
    const char* help;
    void (*store)(CaptureArgs& args, uint32_t value);
    // The value args hold, for the default that %d shows.
    uint32_t (*stored)(const CaptureArgs& args);
};

// The order here is the order of the usage and the synopsis. The Rate option's low and high are
// unused, because inRange checks captureRates instead.
const Option options[] = {
    {"--at", frames, Need::Required, Value::Times, "MS[,MS...]", 0, showEnd,
     "show times in milliseconds, %r",
     [](CaptureArgs& a, uint32_t v) { a.atMs.push_back(v); }, nullptr},
    {"--scale", frames | video | bench, Need::Optional, Value::Number, "K", 1, 4,
     "draw at K x 640 by K x 480, sharp; %r, default %d",
     [](CaptureArgs& a, uint32_t v) { a.scale = static_cast<int>(v); },
     [](const CaptureArgs& a) { return static_cast<uint32_t>(a.scale); }},
    {"--supersample", frames | video, Need::Optional, Value::Number, "N", 1, 4,
     "draw at N times that and filter down; %r, default %d",
     [](CaptureArgs& a, uint32_t v) { a.supersample = static_cast<int>(v); },
     [](const CaptureArgs& a) { return static_cast<uint32_t>(a.supersample); }},
    {"--pixels", frames | video, Need::Optional, Value::Number, "K", 1, 4,
     "enlarge the 640 x 480 picture K times, nearest neighbour; %r, default %d; not with "
     "--scale or --supersample",
     [](CaptureArgs& a, uint32_t v) { a.pixels = static_cast<int>(v); },
     [](const CaptureArgs& a) { return static_cast<uint32_t>(a.pixels); }},
    {"--fps", video, Need::Optional, Value::Rate, "N", 0, 0,
     "frames per second: %r; default %d",
     [](CaptureArgs& a, uint32_t v) { a.fps = static_cast<int>(v); },
     [](const CaptureArgs& a) { return static_cast<uint32_t>(a.fps); }},
    {"--until", video, Need::Optional, Value::Number, "MS", 1, showEnd,
     "stop at this show time, %r; default: the whole show",
     [](CaptureArgs& a, uint32_t v) { a.untilMs = v; }, nullptr},
    {"--force", video, Need::Optional, Value::None, "", 0, 0,
     "replace an existing FILE",
     [](CaptureArgs& a, uint32_t) { a.force = true; }, nullptr},
    {"--json", bench, Need::Optional, Value::None, "", 0, 0,
     "bench's figures as one JSON line on standard output; the table goes to standard error",
     [](CaptureArgs& a, uint32_t) { a.json = true; }, nullptr},
    {"--step", check, Need::Optional, Value::Number, "MS", 1, 1000000,
     "check's show time between frames, %r; default %d",
     [](CaptureArgs& a, uint32_t v) { a.stepMs = v; },
     [](const CaptureArgs& a) { return a.stepMs; }},
};

// Exact match on the name alone; takeOption cuts off any "=VALUE" before calling.
const Option* findOption(std::string_view name) {
    for (const Option& option : options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// For a show L ms long, --at accepts up to L − 1 and --until up to L.
uint32_t highOf(const Option& option) {
    if (option.high != showEnd) return option.high;
    // A frame is a moment within the show; a video may run to its very end.
    return option.value == Value::Times ? showLengthMs() - 1 : showLengthMs();
}

// "a, b and c", or with "or" before the last.
std::string spokenList(const std::vector<std::string>& items, const char* lastJoin) {
    // Traced with {"a", "b", "c"} and " and ": "a, ", then "b and ", then "c". One item gets no
    // joiner, and no items give "".
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += items[i];
        if (i + 2 < items.size()) text += ", ";
        if (i + 2 == items.size()) text += lastJoin;
    }
    return text;
}

// "1..4", or the list of rates: what the usage and the error lines show as allowed.
std::string allowedText(const Option& option) {
    // With the current rates this gives "24, 25, 30, 50 or 60".
    if (option.value == Value::Rate) {
        std::vector<std::string> rates;
        for (int rate : captureRates) rates.push_back(std::to_string(rate));
        return spokenList(rates, " or ");
    }
    return std::to_string(option.low) + ".." + std::to_string(highOf(option));
}

// "frames, video and bench": the commands that take an option.
std::string commandsText(unsigned commands) {
    std::vector<std::string> names;
    // Names come in table order, e.g. frames | video | bench gives "frames, video and bench".
    for (int command = 0; command < static_cast<int>(std::size(commandTable)); ++command) {
        if (commands & (1u << command)) names.push_back(commandTable[command].name);
    }
    return spokenList(names, " and ");
}

// A whole decimal number and nothing else; numbers past 32 bits saturate, so that they are
// reported as out of range rather than as malformed.
int parseWhole(std::string_view text, uint64_t& value) {
    // A sign, a space or any other non-digit rejects. Values stop growing at 2^33, which is above
    // any high, so a huge number fails the range check rather than being malformed, and value × 10
    // + 9 stays within 64 bits.
    if (text.empty()) return 0;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), UINT64_C(1) << 33);
    }
    return 1;
}

int inRange(const Option& option, uint64_t value) {
    // A rate must be one of the listed values exactly: 30 passes, 29 fails.
    if (option.value == Value::Rate) {
        return std::find(std::begin(captureRates), std::end(captureRates), value) !=
               std::end(captureRates);
    }
    return value >= option.low && value <= highOf(option);
}

// One value (one time of a list) of option; 0 with the reason in error.
int storeValue(const Option& option, std::string_view text, CaptureArgs& args,
               std::string& error) {
    const std::string shown = std::string(option.name) + " " + std::string(text);
    uint64_t value;
    if (!parseWhole(text, value)) {
        error = std::string(option.name) + " '" + std::string(text) + "' is not a whole number (" +
                allowedText(option) + ")";
        return 0;
    }
    if (!inRange(option, value)) {
        error = shown + " is out of range (" + allowedText(option) + ")";
        // For show-bound options the show's length is added, so the user sees why the limit is
        // what it is.
        if (option.high == showEnd) {
            error += ": the show is " + std::to_string(showLengthMs()) + " ms long";
        }
        return 0;
    }
    // inRange has capped the value at a 32-bit high, so the narrowing keeps it whole.
    option.store(args, static_cast<uint32_t>(value));
    return 1;
}

int storeOption(const Option& option, std::string_view value, CaptureArgs& args,
                std::string& error) {
    // Each comma-separated piece is stored separately. "5,,6" or a trailing "5," yields an empty
    // piece, which fails as not a whole number.
    if (option.value != Value::Times) return storeValue(option, value, args, error);
    while (true) {
        const size_t comma = value.find(',');
        if (!storeValue(option, value.substr(0, comma), args, error)) return 0;
        if (comma == std::string_view::npos) return 1;
        value.remove_prefix(comma + 1);
    }
}

int parseCommand(std::string_view word, CaptureArgs& args, std::string& error) {
    // "help" works as a command word; version is reached only through --version.
    if (word == "help") {
        args.command = CaptureCommand::Help;
        return 1;
    }
    // A row's index is its CaptureCommand value, because the table is laid out in enum order.
    for (int command = 0; command < static_cast<int>(std::size(commandTable)); ++command) {
        if (word == commandTable[command].name) {
            args.command = static_cast<CaptureCommand>(command);
            return 1;
        }
    }
    error = "unknown command '" + std::string(word) + "' (frames, video, bench, check or help)";
    return 0;
}

// What the whole line needs beyond its single words.
int checkComplete(CaptureArgs& args, std::string& error) {
    if (takesOutput(args.command) && args.output.empty()) {
        error = args.command == CaptureCommand::Frames
                    ? "frames needs a folder: frames DIR --at MS[,MS...]"
                    : "video needs a file: video FILE.mp4";
        return 0;
    }
    if (args.command == CaptureCommand::Frames && args.atMs.empty()) {
        error = "frames needs --at MS[,MS...]";
        return 0;
    }
    // Keeps atMs ascending without repeats: --at 500,100,500 becomes 100,500.
    std::sort(args.atMs.begin(), args.atMs.end());
    args.atMs.erase(std::unique(args.atMs.begin(), args.atMs.end()), args.atMs.end());
    // The file is always MP4; another extension would promise a container it is not.
    const std::string_view output = args.output;
    // Needs at least one character before ".mp4", and the match is case-sensitive, so ".mp4" and
    // "x.MP4" are both rejected.
    if (args.command == CaptureCommand::Video &&
        (output.size() < 5 || output.substr(output.size() - 4) != ".mp4")) {
        error = "video writes MP4 (H.264 with AAC): name the file *.mp4, not '" + args.output + "'";
        return 0;
    }
    // The picture options' combined checks come last, and their result is the line's.
    return checkPictureArgs(args, error);
}

// The option in argv[i], with its value after "=" or in argv[i + 1]; i moves past what it took.
int takeOption(int argc, const char* const* argv, int& i, CaptureArgs& args,
               std::string& error) {
    // The name is the word up to any '=', so "--at=5" looks up "--at".
    const std::string_view word = argv[i];
    const std::string command = commandTable[static_cast<int>(args.command)].name;
    const size_t equals = word.find('=');
    const std::string name(word.substr(0, equals));
    const Option* option = findOption(name);
    if (!option) {
        error = "unknown option '" + name + "' for " + command;
        return 0;
    }
    if (!(option->commands & bit(args.command))) {
        error = name + " is an option of " + commandsText(option->commands) + ", not of " + command;
        return 0;
    }
    // A flag stores 1 and rejects "--force=…".
    if (option->value == Value::None) {
        if (equals != std::string_view::npos) {
            error = name + " takes no value";
            return 0;
        }
        option->store(args, 1);
        return 1;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
        value = word.substr(equals + 1);
    } else if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
        // Advancing i here makes the caller's loop skip the consumed word.
        value = argv[++i];
    }
    if (value.empty()) {
        error = name + " needs a value: " + option->valueName + " (" + allowedText(*option) + ")";
        return 0;
    }
    return storeOption(*option, value, args, error);
}

// A word that is not an option: the output path, where the command takes one.
int takeOutput(std::string_view word, CaptureArgs& args, std::string& error) {
    const std::string command = commandTable[static_cast<int>(args.command)].name;
    // A lone "-" passes through as a path. Any other word starting with '-' is reported as an
    // unknown option.
    if (word.size() > 1 && word[0] == '-') {
        error = "unknown option '" + std::string(word) + "' for " + command;
        return 0;
    }
    // Only one output word is accepted, and only for frames or video.
    if (!takesOutput(args.command) || !args.output.empty()) {
        error = "unexpected argument '" + std::string(word) + "' for " + command;
        return 0;
    }
    args.output = word;
    return 1;
}

// Option help text starts at column 19, and wrapped lines break before column 80.
constexpr size_t usageWidth = 80;
constexpr size_t optionColumn = 19;

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    for (size_t start = 0; start < text.size();) {
        // A missing space maps npos to the text's end. Runs of spaces produce no empty words.
        const size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) found.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return found;
}

// Pads to width, but always leaves at least two spaces, so a lead longer than its column stays
// apart from the text after it.
std::string padded(std::string text, size_t width) {
    text.resize(std::max(width, text.size() + 2), ' ');
    return text;
}

// lead, then items separated by spaces, a line broken before an item that would pass the
// usage's width; the lines after the first indented by indent.
void appendWrapped(std::string& out, const std::string& lead,
                   const std::vector<std::string>& items, size_t indent) {
    // The first item always joins the lead, even if it passes the width. Later breaks start at
    // indent.
    std::string line = lead;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && line.size() + 1 + items[i].size() > usageWidth) {
            out += line + "\n";
            line = std::string(indent, ' ') + items[i];
        } else {
            line += (i > 0 ? " " : "") + items[i];
        }
    }
    out += line + "\n";
}

// The option's help with its allowed values and its default in place.
std::string helpText(const Option& option) {
    // Any letter after % other than 'r' is taken as %d. The default comes from a fresh
    // CaptureArgs, e.g. 16 for --step and 60 for --fps. The search resumes after the inserted
    // text.
    std::string text = option.help;
    for (size_t mark = text.find('%'); mark != std::string::npos; mark = text.find('%', mark)) {
        const std::string value = text[mark + 1] == 'r'
                                      ? allowedText(option)
                                      : std::to_string(option.stored(CaptureArgs{}));
        text.replace(mark, 2, value);
        mark += value.size();
    }
    return text;
}

// The command's operand and options as its usage line lists them, the optional ones bracketed.
std::vector<std::string> synopsisItems(CaptureCommand command) {
    // For frames this yields "DIR", "--at MS[,MS...]" and the bracketed --scale, --supersample and
    // --pixels.
    std::vector<std::string> items;
    const char* operand = commandTable[static_cast<int>(command)].operand;
    if (*operand) items.push_back(operand);
    for (const Option& option : options) {
        if (!(option.commands & bit(command))) continue;
        std::string item = option.name;
        if (option.value != Value::None) item += std::string(" ") + option.valueName;
        items.push_back(option.need == Need::Required ? item : "[" + item + "]");
    }
    return items;
}

}  // namespace

int parseCaptureArgs(int argc, const char* const* argv, CaptureArgs& args, std::string& error) {
    // Starts from defaults, so nothing survives from an earlier call.
    args = CaptureArgs{};
    // Asking for help or the version wins over anything else on the line.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h" || word == "--version") {
            args.command = word == "--version" ? CaptureCommand::Version : CaptureCommand::Help;
            return 1;
        }
    }
    if (argc < 2) {
        error = "no command given";
        return 0;
    }
    if (!parseCommand(argv[1], args, error)) return 0;
    // Words after "help" are ignored.
    if (args.command == CaptureCommand::Help) return 1;
    for (int i = 2; i < argc; ++i) {
        // Only a "--" prefix makes a word an option; everything else is treated as the output.
        const bool option = std::string_view(argv[i]).substr(0, 2) == "--";
        if (!(option ? takeOption(argc, argv, i, args, error) : takeOutput(argv[i], args, error))) {
            return 0;
        }
    }
    return checkComplete(args, error);
}

std::string captureUsage() {
    std::string usage;
    const std::string program = "vellmora-capture ";
    for (int command = 0; command < static_cast<int>(std::size(commandTable)); ++command) {
        // The first command line opens with "usage: " and later ones with seven spaces, so the
        // names align; wrapped items indent to the end of the lead.
        const std::string lead = (command ? "       " : "usage: ") + program +
                                 commandTable[command].name + " ";
        appendWrapped(usage, lead, synopsisItems(static_cast<CaptureCommand>(command)),
                      lead.size());
    }
    usage += "       " + program + "help | --help | -h | --version\n\n";
    for (const Command& command : commandTable) {
        // Command names are padded to 8 columns, and their help wraps at that indent.
        appendWrapped(usage, padded(command.name, 8), words(command.help), 8);
    }
    usage += "\n";
    for (const Option& option : options) {
        const std::string lead = padded(std::string("  ") + option.name + " " + option.valueName,
                                        optionColumn);
        appendWrapped(usage, lead, words(helpText(option)), optionColumn);
    }
    std::vector<std::string> starts;
    // Lists each part's start time in the show, one per row of the part table.
    for (int row = 0; row < partCount; ++row) starts.push_back(std::to_string(partStartShowMs(row)));
    usage += "\n";
    appendWrapped(usage, "",
                  words("An option's value may also be given as --opt=VALUE. The show's data/ is "
                        "the one in the current folder if there is one, else the one beside the "
                        "program or the installed one; paths are relative to the current folder. "
                        "The show is " + std::to_string(showLengthMs()) + " ms long; its parts "
                        "begin at show times " + spokenList(starts, " and ") + " ms."),
                  0);
    return usage;
}
