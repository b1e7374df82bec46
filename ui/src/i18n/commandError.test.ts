import { describe, expect, it } from "vitest";
import { describeCommandError, errorText, isCancelledError } from "./commandError";

describe("describeCommandError", () => {
  // Whole core texts, inserted paths included: the row order decides the overlaps.
  it.each([
    ["", "Something went wrong."],
    ["   ", "Something went wrong."],
    ["Audio analysis was cancelled.", "Analysis cancelled."],
    ["MP3 decode was CANCELLED.", "Analysis cancelled."],
    ["Report path is empty.", "Path is empty."],
    ["Unsupported audio extension 'ogg'. Supported: wav, wave, aif, aiff, flac, mp3.", "Unsupported audio format: ogg."],
    ["Unsupported audio extension ''. Supported: wav, wave, aif, aiff, flac, mp3.", "Unsupported audio format: unknown."],
    ["UNSUPPORTED AUDIO EXTENSION 'OGG'.", "Unsupported audio format: unknown."],
    ["Unsupported audio extension 'txt' (extension 'wav' later)", "Unsupported audio format: txt."],
    ["Audio file is unavailable or was moved: /music/a.wav", "File is unavailable or was moved."],
    ["Recent file is unavailable or was moved: /music/a.wav", "File is unavailable or was moved."],
    ["Source file is unavailable or was moved.", "File is unavailable or was moved."],
    ["Path is not a file: /tmp/dialog", "Path is not a file."],
    ["JSON report path is not a regular file.", "Path is not a file."],
    ["Audio file is corrupted: bad chunk", "Audio file is corrupted or unreadable."],
    ["No decodable MP3 frames were found.", "Audio file is corrupted or unreadable."],
    ["Unexpected end of file.", "Audio file is corrupted or unreadable."],
    ["Unsupported audio data: 12-bit float", "This audio encoding is not supported."],
    [
      "Unsupported audio data: WAV format code 65534 is not supported in this stage.",
      "This WAV is saved in the extensible format (WAVE_FORMAT_EXTENSIBLE), which is not supported. Export it again as a standard PCM WAV.",
    ],
    ["Unsupported audio data: WAV format code 2 is not supported in this stage.", "This audio encoding is not supported."],
    ["No default output audio device is available.", "No output audio device is available."],
    ["Could not read default output config: busy", "Audio output device error."],
    ["Output stream error: xrun", "Audio output device error."],
    [
      "Output stream error: the sound server or device stopped taking audio.",
      "Sound stopped: the audio output went away (the sound server stopped or the device was disconnected). Press Play once it is back.",
    ],
    ["Storage I/O error: Permission denied (os error 13)", "Could not read or save local app data."],
    ["Could not resolve app data directory: no home", "Could not read or save local app data."],
    ["JSON error: expected value", "Could not read or save local app data."],
    ["Destination file already exists.", "A file with this name already exists."],
    ["New file name matches current file name.", "The new filename matches the current filename."],
    ["Export file name contains unsupported characters.", "The new filename is invalid."],
    ["New file extension must match the source file extension.", "The new filename is invalid."],
    ["Could not rename export file: cross-device link", "Could not rename the file."],
    ["Audio file I/O error: short read", "Could not read the audio file."],
    ["Could not read JSON report: missing", "Could not read the audio file."],
    ["Could not open the file manager: Permission denied", "Could not show the file in the file manager."],
    ["The file manager could not reveal the selected file.", "Could not show the file in the file manager."],
    ["Desktop bridge is unavailable: plugin:dialog|open", "File dialog is unavailable."],
    ["The audio is silent; a spectrum is unavailable.", "The file is silent, so its spectrum cannot be compared."],
    ["Audio data is empty or invalid.", "The file does not contain enough valid audio for spectrum comparison."],
    ["  Another audio analysis is already running.  ", "Another audio analysis is already running."],
    ["Track project was not found: p-1", "Track project was not found: p-1"],
    ["Export file name is too long for the file system.", "The new filename is too long for the file system."],
    ["Export file name is too long.", "The new filename is invalid."],
    ["PDF report path must be absolute.", "A full path to the file is needed."],
    ["Source path must be absolute.", "A full path to the file is needed."],
    ["JSON report path is inside the application data folder.", "A report cannot be saved in the app's own data folder."],
    ["Report path is not a regular file.", "Path is not a file."],
    ["Reference file information is invalid.", "The reference file's details are invalid."],
    [
      "invalid args `name` for command `create_track_project`: a text cannot contain the NUL character",
      "The text contains a hidden NUL character. Remove it and try again.",
    ],
    [
      "invalid args `path` for command `open_file_dialog`: a path cannot contain the NUL character",
      "The text contains a hidden NUL character. Remove it and try again.",
    ],
  ])("maps %j", (text, expected) => {
    expect(describeCommandError("en", text)).toBe(expected);
  });

  it("reads error objects and missing values", () => {
    expect(describeCommandError("en", new Error("Path is empty."))).toBe("Path is empty.");
    expect(describeCommandError("en", undefined)).toBe("Something went wrong.");
    expect(describeCommandError("en", null)).toBe("Something went wrong.");
  });

  it("answers in Russian for mapped texts and keeps unmatched texts in English", () => {
    expect(describeCommandError("ru", "Audio analysis was cancelled.")).toBe("Анализ отменён.");
    expect(describeCommandError("ru", "Unsupported audio extension ''.")).toBe(
      "Неподдерживаемый формат аудио: неизвестный.",
    );
    expect(describeCommandError("ru", "Another audio analysis is already running.")).toBe(
      "Another audio analysis is already running.",
    );
  });

  it("words the refusals of unsafe paths, names and texts in Russian too", () => {
    expect(describeCommandError("ru", "Export file name is too long for the file system.")).toBe(
      "Новое имя файла слишком длинное для файловой системы.",
    );
    expect(describeCommandError("ru", "Report path must be absolute.")).toBe("Нужен полный путь к файлу.");
    expect(describeCommandError("ru", "Report path is inside the application data folder.")).toBe(
      "Отчёт нельзя сохранить в папку с данными приложения.",
    );
    expect(describeCommandError("ru", "Reference file information is invalid.")).toBe(
      "Сведения о файле референса некорректны.",
    );
    expect(
      describeCommandError(
        "ru",
        "invalid args `label` for command `add_project_version`: a text cannot contain the NUL character",
      ),
    ).toBe("В тексте есть скрытый символ NUL. Уберите его и попробуйте ещё раз.");
  });
});

describe("errorText and isCancelledError", () => {
  it.each([
    [new Error("boom"), "boom"],
    ["text", "text"],
    [undefined, ""],
    [null, ""],
    [42, "42"],
  ])("gives the text of %j", (value, expected) => {
    expect(errorText(value)).toBe(expected);
  });

  it("recognises a cancellation in any letter case", () => {
    expect(isCancelledError("Audio analysis was Cancelled.")).toBe(true);
    expect(isCancelledError(new Error("failed"))).toBe(false);
  });
});
