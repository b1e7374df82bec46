// The seven questions of the direction questionnaire; the option ids are the answer values the
// core accepts, in the same order.
import type { CreativeQuestionOption, CreativeQuestionnaireData, LocalizedText } from "./catalogTypes";

function option(id: string, label: LocalizedText, description: LocalizedText): CreativeQuestionOption {
  return { id, label, description };
}

const text = (en: string, ru: string): LocalizedText => ({ en, ru });

export const CreativeQuestionnaire: Readonly<CreativeQuestionnaireData> = {
  moods: {
    question: text("What single feeling should the track leave behind?", "Какое одно чувство должен оставить трек?"),
    hint: text(
      "Choose one leading feeling so the result does not become an unfocused mixture.",
      "Выберите одно главное чувство, чтобы результат не превратился в размытую смесь.",
    ),
    minSelections: 1,
    maxSelections: 3,
    options: [
      option("uplifting", text("Uplifting", "Воодушевление"), text("Lifts the listener and opens up toward the chorus.", "Поднимает настроение и раскрывается к припеву.")),
      option("melancholic", text("Melancholic", "Меланхолия"), text("A gentle sadness that stays with the listener.", "Светлая грусть, которая остаётся со слушателем.")),
      option("dark", text("Dark", "Мрак"), text("Low light, heavy tones and a sense of threat.", "Приглушённый свет, тяжёлые тона и ощущение угрозы.")),
      option("warm", text("Warm", "Тепло"), text("Soft, rounded and friendly, like a familiar room.", "Мягко, округло и по-дружески, как в знакомой комнате.")),
      option("dreamy", text("Dreamy", "Мечтательность"), text("Blurred edges and floating, slightly unreal space.", "Размытые края и парящее, немного нереальное пространство.")),
      option("aggressive", text("Aggressive", "Агрессия"), text("Hard hits, pressure and no room to relax.", "Жёсткие удары, напор и никакой возможности расслабиться.")),
      option("intimate", text("Intimate", "Близость"), text("Close and personal, as if sung right beside you.", "Близко и лично, будто поют прямо рядом с вами.")),
      option("playful", text("Playful", "Игривость"), text("Light, cheeky and a little unpredictable.", "Легко, озорно и немного непредсказуемо.")),
      option("tense", text("Tense", "Напряжение"), text("Something is about to happen and never fully resolves.", "Вот-вот что-то случится, но развязки так и нет.")),
      option("calm", text("Calm", "Спокойствие"), text("Still and even, nothing pulls for attention.", "Тихо и ровно, ничто не требует внимания.")),
    ],
  },
  energies: {
    question: text("How should the track feel physically?", "Как трек должен ощущаться телом?"),
    hint: text(
      "This is about event rate and performance intensity, not file loudness or a specific BPM.",
      "Речь о плотности событий и напоре исполнения, а не о громкости файла или конкретном BPM.",
    ),
    minSelections: 1,
    maxSelections: 1,
    options: [
      option("low", text("Calm", "Спокойно"), text("Few events, soft attacks and plenty of air.", "Мало событий, мягкие атаки и много воздуха.")),
      option("medium", text("Moving", "В движении"), text("A steady drive that nods along without pushing.", "Ровный драйв: под него кивают, но он не давит.")),
      option("high", text("Driven", "На подъёме"), text("Busy, forceful and built for motion.", "Насыщенно, мощно и создано для движения.")),
    ],
  },
  grooves: {
    question: text("How should the rhythm move?", "Как должен двигаться ритм?"),
    hint: text(
      "Choose one core pattern. Use the preview button when a term is unfamiliar.",
      "Выберите один основной рисунок. Если термин незнаком, послушайте пример.",
    ),
    minSelections: 1,
    maxSelections: 2,
    options: [
      option("straight", text("Straight pulse", "Ровный пульс"), text("Even steps on the grid with a clear backbeat.", "Ровные доли по сетке с чётким бэкбитом.")),
      option("swung", text("Rolling swing", "Раскачка"), text("Every second note comes a little late, so the beat rolls.", "Каждая вторая нота чуть запаздывает, и бит покачивается.")),
      option("syncopated", text("Offbeat accents", "Акценты мимо доли"), text("Accents land between the beats and pull the body forward.", "Акценты попадают между долями и тянут тело вперёд.")),
      option("four-on-floor", text("Kick on every beat", "Бочка на каждую долю"), text("A steady club pulse with four kick hits in every bar.", "Ровный клубный пульс: четыре удара бочки в каждом такте.")),
      option("half-time", text("Heavy half-time", "Тяжёлый халфтайм"), text("The snare lands less often, making a fast BPM feel half as slow.", "Малый звучит реже, и быстрый темп ощущается вдвое медленнее.")),
      option("broken", text("Broken responses", "Ломаный ритм"), text("Kicks and snares answer each other off the straight grid.", "Бочка и малый перекликаются в обход ровной сетки.")),
      option("free", text("No fixed drum loop", "Без постоянного бита"), text("Time flows freely without a repeating drum pattern.", "Время течёт свободно, без повторяющегося барабанного рисунка.")),
    ],
  },
  densities: {
    question: text("How many important layers should play at once?", "Сколько важных слоёв звучит одновременно?"),
    hint: text(
      "Count only the parts that genuinely ask for the listener's attention.",
      "Считайте только партии, которые действительно требуют внимания слушателя.",
    ),
    minSelections: 1,
    maxSelections: 1,
    options: [
      option("sparse", text("One or two lead layers", "Один-два главных слоя"), text("Lots of space around a few strong parts.", "Много пространства вокруг нескольких сильных партий.")),
      option("balanced", text("Several clear roles", "Несколько ясных ролей"), text("A handful of parts, each with its own job.", "Несколько партий, у каждой своя задача.")),
      option("dense", text("Many active parts", "Много активных партий"), text("A full wall of movement and detail.", "Плотная стена движения и деталей.")),
    ],
  },
  vocals: {
    question: text("What role should the voice play?", "Какую роль играет голос?"),
    hint: text(
      "Choose one leading role. Backing vocals and effects can be decided later.",
      "Выберите одну главную роль. Бэки и эффекты можно решить позже.",
    ),
    minSelections: 1,
    maxSelections: 2,
    options: [
      option("instrumental", text("Instrumental", "Инструментал"), text("No lead voice; the music carries the story.", "Без ведущего голоса: историю рассказывает музыка.")),
      option("melodic", text("Melodic vocal", "Мелодичный вокал"), text("A sung line that people can hum afterwards.", "Спетая мелодия, которую потом хочется напевать.")),
      option("rap", text("Rap", "Рэп"), text("Rhythmic delivery where flow and words lead.", "Ритмичная подача, где ведут флоу и текст.")),
      option("spoken", text("Spoken delivery", "Речь"), text("Talking or reciting rather than singing.", "Говорят или читают, а не поют.")),
      option("chopped", text("Chopped vocal", "Нарезанный вокал"), text("Short vocal cuts used as a rhythmic instrument.", "Короткие кусочки голоса работают как ритмический инструмент.")),
      option("choir", text("Choir or layers", "Хор или слои"), text("Many voices stacked into one wide texture.", "Много голосов складываются в одну широкую фактуру.")),
    ],
  },
  instruments: {
    question: text("Which sounds should form the foundation?", "Какие звуки станут основой?"),
    hint: text(
      "Choose up to four groups. Quenbar highlights a combination that best supports the earlier answers.",
      "Выберите до четырёх групп. Quenbar подсветит сочетание, которое лучше всего поддержит прошлые ответы.",
    ),
    minSelections: 1,
    maxSelections: 4,
    options: [
      option("808", text("808", "808"), text("A long, tuned sub kick that doubles as the bass line.", "Длинная настроенная суб-бочка, которая заодно играет бас.")),
      option("synth-bass", text("Synth bass", "Синт-бас"), text("An electronic bass line shaped with filters and envelopes.", "Электронная басовая линия, вылепленная фильтрами и огибающими.")),
      option("live-bass", text("Live bass", "Живой бас"), text("A played bass guitar or upright with human timing.", "Бас-гитара или контрабас с живым, человеческим таймингом.")),
      option("electronic-drums", text("Electronic drums", "Электронные барабаны"), text("Drum machines and programmed one-shots.", "Драм-машины и запрограммированные ван-шоты.")),
      option("acoustic-drums", text("Acoustic drums", "Живые барабаны"), text("A real kit played in a room.", "Настоящая установка, сыгранная в помещении.")),
      option("samples", text("Samples", "Сэмплы"), text("Cut and flipped pieces of existing recordings.", "Нарезанные и переосмысленные куски готовых записей.")),
      option("synths", text("Synths", "Синтезаторы"), text("Leads, chords and arps from synthesizers.", "Лиды, аккорды и арпеджио на синтезаторах.")),
      option("piano-keys", text("Piano & keys", "Фортепиано и клавиши"), text("Piano, electric piano or organ carrying the harmony.", "Фортепиано, электропиано или орган держат гармонию.")),
      option("guitars", text("Guitars", "Гитары"), text("Strummed, picked or distorted guitar parts.", "Гитарные партии: бой, перебор или перегруз.")),
      option("strings", text("Strings", "Струнные"), text("Violins, cellos or string sections for width and emotion.", "Скрипки, виолончели или секции для широты и эмоции.")),
      option("pads", text("Pads & drones", "Пэды и дроны"), text("Long sustained tones that fill the space.", "Длинные тянущиеся звуки, заполняющие пространство.")),
      option("found-sound", text("Found sound", "Найденные звуки"), text("Field recordings, noises and everyday objects.", "Полевые записи, шумы и бытовые предметы.")),
    ],
  },
  contexts: {
    question: text(
      "How will the listener most often encounter this track?",
      "Где слушатель чаще всего встретит этот трек?",
    ),
    hint: text(
      "Choose one main scenario. It affects form and emphasis but does not guarantee platform success.",
      "Выберите один главный сценарий. Он влияет на форму и акценты, но не гарантирует успеха на площадках.",
    ),
    minSelections: 1,
    maxSelections: 2,
    options: [
      option("headphones", text("Personally, on headphones", "Лично, в наушниках"), text("Details and stereo movement are heard up close.", "Детали и движение в стерео слышны вблизи.")),
      option("club", text("On a loud system", "На мощной системе"), text("A big system where low end and pulse decide everything.", "Большая система, где всё решают низ и пульс.")),
      option("short-video", text("In a short video", "В коротком видео"), text("The hook must land within the first seconds.", "Хук должен сработать в первые секунды.")),
      option("live", text("On stage", "На сцене"), text("Played for a crowd, with room for energy and interaction.", "Звучит для зала, с местом для энергии и контакта.")),
      option("background", text("During another activity", "Фоном к другому делу"), text("Supports work, study or a walk without demanding focus.", "Сопровождает работу, учёбу или прогулку, не отвлекая.")),
      option("focused-listening", text("As a complete story", "Как цельная история"), text("Heard from start to finish with full attention.", "Слушают от начала до конца и с полным вниманием.")),
    ],
  },
};
