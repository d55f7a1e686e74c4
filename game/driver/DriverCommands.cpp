/*
 * Runs one line of a driver script at a time: the first word picks the command, and the rest goes
 * to that command's method, which splits it as it needs. Commands advance the game, feed it input
 * or host messages, call operations on objects, or write state and logs to the output. A malformed
 * line throws a FormatException, and a missing target or service throws one of the engine's
 * exceptions, so the caller decides whether the run goes on. Posts, pointer events, keys and calls
 * are also handed to the active replay recorder, if there is one.
 */
#include "game/driver/DriverCommands.h"

#include <SDL_keyboard.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Value.h"
#include "engine/app/KeyInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/driver/LogRecorder.h"
#include "game/driver/StateWriter.h"
#include "game/replay/ReplayRecorder.h"
#include "platform/AutoAdSettings.h"
#include "services/AdSdk.h"
#include "services/NativeMessageReceiver.h"

namespace game::driver {

namespace {

using engine::FormatException;

// Splits off the first word; `rest` keeps everything after the one blank that ends it.
std::string_view FirstWord(std::string_view text, std::string_view* rest = nullptr) {
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        if (rest) *rest = {};
        return text;
    }
    // Only one blank is taken off, so the rest keeps its inner and further leading blanks: "key
    // down Left Shift" gives "key" and "down Left Shift". Commands whose last argument may hold
    // blanks depend on this.
    if (rest) *rest = text.substr(blank + 1);
    return text.substr(0, blank);
}

// Splits at any run of blanks and tabs and never yields an empty word, so "post  Drop input true "
// passes four words. The words are views into the given text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::string Str(std::string_view s) {
    return std::string(s);
}


int ParseInt(std::string_view text, const char* what) {
    int v = 0;
    if (!ParseNumber(text, v))
        throw FormatException(Str(what) + " must be a whole number, not '" + Str(text) + "'");
    return v;
}

float ParseFloat(std::string_view text, const char* what) {
    float v = 0;
    if (!ParseNumber(text, v))
        throw FormatException(Str(what) + " must be a number, not '" + Str(text) + "'");
    return v;
}

// The prefix fixes the type of the value, so a bare "5" is refused rather than guessed to be an
// int or a float.
InputValue ParsePostValue(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (text.rfind("int:", 0) == 0) return ParseInt(text.substr(4), "int:N");
    if (text.rfind("float:", 0) == 0) return ParseFloat(text.substr(6), "float:F");
    if (text.rfind("vec2:", 0) == 0) {
        std::string_view xy = text.substr(5);
        // Splits at the first comma: "vec2:360,640.5" becomes the vector (360, 640.5).
        size_t comma = xy.find(',');
        if (comma == std::string_view::npos)
            throw FormatException("vec2:X,Y needs two numbers, not '" + Str(xy) + "'");
        return engine::Vector2(ParseFloat(xy.substr(0, comma), "vec2 X"),
                               ParseFloat(xy.substr(comma + 1), "vec2 Y"));
    }
    throw FormatException("the value must be true, false, int:N, float:F or vec2:X,Y, not '" + Str(text) +
                          "'");
}

}  // namespace

// The runtime, both streams, the log and the state writer are kept by reference, so they must
// outlive this object.
DriverCommands::DriverCommands(engine::Runtime& runtime, std::ostream& out, std::ostream& err,
                               LogRecorder& log, StateWriter& state)
    : runtime_(runtime), out_(out), err_(err), log_(log), state_(state) {}

// The line number serves only the notes that reward and noreward write; the exceptions thrown here
// do not carry it.
DriverCommands::Outcome DriverCommands::Execute(std::string_view line, int lineNumber) {
    std::string_view args;
    std::string_view name = FirstWord(line, &args);
    if (name == "frames") {
        Frames(args);
    } else if (name == "seconds") {
        Seconds(args);
    } else if (name == "post") {
        Post(args);
    } else if (name == "pointer") {
        Pointer(args);
    } else if (name == "key") {
        Key(args);
    } else if (name == "host") {
        Host(args);
    } else if (name == "reward") {
        Reward(args, lineNumber);
    } else if (name == "noreward") {
        NoReward(args, lineNumber);
    } else if (name == "call") {
        Call(args);
    } else if (name == "state") {
        // Counted in words, so trailing blanks after the command do no harm.
        if (!Words(args).empty()) throw FormatException("state takes no arguments");
        out_ << state_.TakeLine() << '\n';
    } else if (name == "log") {
        if (!Words(args).empty()) throw FormatException("log takes no arguments");
        Log();
    } else if (name == "screenshot") {
        // The whole rest of the line is the path, so it may hold blanks without quoting.
        if (args.empty()) throw FormatException("screenshot needs a PATH");
        runtime_.System<engine::Renderer>().WriteScreenshot(std::filesystem::path(Str(args)));
    } else if (name == "quit") {
        if (!Words(args).empty()) throw FormatException("quit takes no arguments");
        return Outcome::Quit;
    } else {
        throw FormatException("unknown command '" + Str(name) + "'");
    }
    // Flushed after each command, so a program reading the output through a pipe gets the answer
    // before it sends the next line. Quit and a thrown error leave before this point.
    out_.flush();
    return Outcome::Continue;
}

void DriverCommands::Frames(std::string_view args) {
    auto w = Words(args);
    if (w.size() != 1) throw FormatException("frames needs one count N");
    int n = ParseInt(w[0], "frames N");
    if (n < 0) throw FormatException("frames N must not be negative");
    // Tested before the first step, so a refused line runs no frames at all. A count of 0 is
    // accepted and does nothing.
    if (n > kMaxFrames)
        throw FormatException("frames N runs at most " + std::to_string(kMaxFrames) +
                              " frames (one hour of game time) per line; split a longer run");
    for (int i = 0; i < n; ++i) runtime_.Step();
}

void DriverCommands::Seconds(std::string_view args) {
    auto w = Words(args);
    if (w.size() != 1) throw FormatException("seconds needs one duration S");
    float s = ParseFloat(w[0], "seconds S");
    // NaN gets past this test, since comparing it with anything is false. The next test is written
    // as a negated "at most" so that NaN fails there.
    if (s < 0) throw FormatException("seconds S must not be negative");
    if (!(s <= kMaxSeconds))  // NaN too
        throw FormatException("seconds S runs at most " + std::to_string(int(kMaxSeconds)) +
                              " seconds (one hour of game time) per line; split a longer run");
    runtime_.RunSeconds(s);
}

void DriverCommands::Post(std::string_view args) {
    auto w = Words(args);
    if (w.size() != 3) throw FormatException("post needs KEY input|release VALUE");
    InputState state;
    if (w[1] == "input")
        state = InputState::Input;
    else if (w[1] == "release")
        state = InputState::Release;
    else
        throw FormatException("post wants input or release, not '" + Str(w[1]) + "'");
    // The value is parsed before Post is entered, so a bad one throws with nothing recorded or
    // queued.
    input_.Post(Str(w[0]), state, ParsePostValue(w[2]));
}

void DriverCommands::Pointer(std::string_view args) {
    auto w = Words(args);
    if (w.size() != 4) throw FormatException("pointer needs down|up|drag ID X Y");
    engine::PointerEvent e;
    if (w[0] == "down")
        e.kind = engine::PointerEvent::Kind::Down;
    else if (w[0] == "up")
        e.kind = engine::PointerEvent::Kind::Up;
    else if (w[0] == "drag")
        e.kind = engine::PointerEvent::Kind::Move;
    else
        throw FormatException("pointer wants down, up or drag, not '" + Str(w[0]) + "'");
    e.pointerId = ParseInt(w[1], "pointer ID");
    e.position = {ParseFloat(w[2], "pointer X"), ParseFloat(w[3], "pointer Y")};
    // Checked before the recorder is told, so an event that could not be queued does not end up in
    // a recording.
    if (!engine::EventSystem::current())
        throw engine::InvalidOperationException("no event system is working");
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Pointer(e);
    engine::EventSystem::QueuePointer(e);
}

void DriverCommands::Key(std::string_view args) {
    std::string_view name;
    // Split with FirstWord rather than Words because the key name is all that follows: "down Left
    // Shift" gives "down" and "Left Shift".
    std::string_view dir = FirstWord(args, &name);
    if (dir != "down" && dir != "up") throw FormatException("key needs down|up NAME");
    if (name.empty()) throw FormatException("key needs a key NAME");
    // SDL names may hold blanks ("Left Shift").
    if (SDL_GetKeyFromName(Str(name).c_str()) == SDLK_UNKNOWN)
        throw FormatException("'" + Str(name) + "' is not an SDL key name");
    // Like the checks above, this comes before the recording, so a replay holds only keys that
    // reached the producer.
    if (!keys_) throw engine::InvalidOperationException("this build has no keyboard producer");
    engine::KeyEvent e;
    e.key = Str(name);
    e.down = dir == "down";
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Key(e);
    keys_->OnKeyEvent(e);
}

// Takes the rest of the line as it stands, blanks included. A message of several lines must be
// written with escapes, since a command is a single line.
void DriverCommands::Host(std::string_view text) {
    engine::GameObject* target = engine::GameObject::Find(AutoAdSettings::kObjectName);
    if (!target)
        throw engine::MissingReferenceException("no object named AutoAdSettings receives host messages");
    // Passed as text even when it looks like a number: the host sends strings.
    const std::string line = UnescapeHostText(text);
    // Recorded by the host's door itself, as a phone host's line would be.
    if (!target->SendMessage("Receiver", engine::Value(line)))
        throw engine::MissingReferenceException("AutoAdSettings has no Receiver");
}

void DriverCommands::Reward(std::string_view args, int lineNumber) {
    auto w = Words(args);
    if (w.size() != 1) throw FormatException("reward needs one event ID");
    // A host may report a reward nobody waits for; the game ignores it, and so does the run.
    if (!services::NativeMessageReceiver::Deliver(Str(w[0])))
        err_ << "line " << lineNumber << ": note: no reward is waiting under id " << w[0] << '\n';
}

// As with reward, an id nobody waits for gives a note on the error stream and no exception, so the
// script goes on.
void DriverCommands::NoReward(std::string_view args, int lineNumber) {
    auto w = Words(args);
    if (w.size() != 1) throw FormatException("noreward needs one event ID");
    if (!services::AdSdk::ReportRewardUnearned(Str(w[0])))
        err_ << "line " << lineNumber << ": note: no rewarded video is waiting under id " << w[0] << '\n';
}

void DriverCommands::Call(std::string_view args) {
    std::string_view rest;
    std::string_view object = FirstWord(args, &rest);
    std::string_view arg;
    // The argument is all that follows the operation, so it may hold blanks.
    std::string_view operation = FirstWord(rest, &arg);
    if (object.empty() || operation.empty()) throw FormatException("call needs OBJECT OPERATION [ARG]");
    engine::GameObject* target = engine::GameObject::Find(object);
    if (!target) throw engine::MissingReferenceException("no active object named " + Str(object));
    // Without an argument an empty value is sent; otherwise ParseLoose makes the value from the
    // text.
    engine::Value value = arg.empty() ? engine::Value() : engine::Value::ParseLoose(Str(arg));
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Call(object, operation, value);
    // Has to be a named local: it then lives to the end of the method and spans SendMessage, where
    // an unnamed temporary would be gone before the call.
    replay::ReplayRecorder::Delivering delivering;
    if (!target->SendMessage(operation, value))
        throw engine::MissingReferenceException(Str(object) + " has no operation " + Str(operation));
}

void DriverCommands::Log() {
    for (const auto& entry : log_.Take()) out_ << LogRecorder::ToJsonLine(entry) << '\n';
    // The note goes to the error stream so that this command puts only JSON lines on the output.
    if (size_t dropped = log_.dropped())
        err_ << "note: " << dropped << " log lines beyond " << LogRecorder::kMaxKept << " were dropped\n";
}

std::string DriverCommands::UnescapeHostText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by n or r is an escape. Other pairs, a doubled backslash among
        // them, and a backslash at the very end are copied as they are. The length test keeps the
        // look ahead inside the text.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out.push_back(text[i + 1] == 'n' ? '\n' : '\r');
            // Steps over the letter as well, or the n or r would be copied after the line break.
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace game::driver
