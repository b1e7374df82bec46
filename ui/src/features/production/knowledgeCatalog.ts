// The production knowledge catalog: every step the planner can prescribe, in global order. For each
// intent, the entries that apply to it are exactly that intent's rows of the core's step table.
import type { LocalizedText } from "../creative-direction/catalogTypes";
import type { ProductionStage, ProjectIntent, WorkflowArea } from "../../records/production";

export interface ProductionKnowledgeEntry {
  id: string;
  workflowArea: WorkflowArea;
  stage: ProductionStage;
  sequence: number;
  appliesToIntents: ProjectIntent[];
  title: LocalizedText;
  outcome: LocalizedText;
  guidance: LocalizedText[];
  completion: LocalizedText;
}

export interface ProductionKnowledgeCatalogData {
  catalogVersion: number;
  status: "published" | "draft";
  entries: ProductionKnowledgeEntry[];
}

const FOUNDATION: ProjectIntent[] = ["beat", "instrumental", "full-vocal-track", "rap-track"];
const VOCAL: ProjectIntent[] = ["full-vocal-track", "rap-track", "recording-mix"];
const ALL: ProjectIntent[] = ["beat", "instrumental", "full-vocal-track", "rap-track", "recording-mix"];

const STAGE_OF_AREA: Record<WorkflowArea, ProductionStage> = {
  "beat-production": "idea",
  arrangement: "arrangement",
  "vocal-recording": "recording",
  "vocal-editing": "editing",
  mixing: "mixing",
  mastering: "mastering",
  export: "export",
};

function t(en: string, ru: string): LocalizedText {
  return { ru, en };
}

function entry(
  id: string,
  workflowArea: WorkflowArea,
  sequence: number,
  intents: ProjectIntent[],
  title: LocalizedText,
  outcome: LocalizedText,
  guidance: LocalizedText[],
  completion: LocalizedText,
): ProductionKnowledgeEntry {
  return {
    id,
    workflowArea,
    stage: STAGE_OF_AREA[workflowArea],
    sequence,
    appliesToIntents: [...intents],
    title,
    outcome,
    guidance,
    completion,
  };
}

export const ProductionKnowledgeCatalog: Readonly<ProductionKnowledgeCatalogData> = {
  catalogVersion: 1,
  status: "published",
  entries: [
    entry(
      "prepare-creation-session",
      "beat-production",
      10,
      FOUNDATION,
      t("Prepare the working session", "Подготовьте рабочую сессию"),
      t(
        "The project has a clear structure, sensible level margin and one source of truth for files.",
        "У проекта понятная структура, разумный запас по уровню и одно место, где лежат все файлы.",
      ),
      [
        t(
          "Set the project sample rate before recording or importing the main material.",
          "Выставьте частоту дискретизации проекта до записи или импорта основного материала.",
        ),
        t(
          "Separate drums, bass, harmony, leads and effects into clearly named tracks or groups.",
          "Разведите барабаны, бас, гармонию, лиды и эффекты по понятно названным дорожкам или группам.",
        ),
        t("Save the first version before creative experiments.", "Сохраните первую версию до творческих экспериментов."),
      ],
      t(
        "The session can be reopened a week later with its structure and current version immediately clear.",
        "Через неделю сессию можно открыть и сразу понять её структуру и текущую версию.",
      ),
    ),
    entry(
      "build-core-groove",
      "beat-production",
      20,
      FOUNDATION,
      t("Build the core groove", "Соберите основной грув"),
      t(
        "Drums and bass form a loop that already carries the track's movement on its own.",
        "Барабаны и бас дают луп, который уже сам по себе держит движение трека.",
      ),
      [
        t(
          "Start with kick, snare or clap and one rhythmic anchor before adding detail.",
          "Начните с бочки, снейра или клэпа и одного ритмического якоря, детали добавьте потом.",
        ),
        t(
          "Check that the bass and the kick support each other instead of hitting the same spot.",
          "Проверьте, что бас и бочка поддерживают друг друга, а не бьют в одно место.",
        ),
      ],
      t(
        "The loop holds your attention for a minute without any melody on top.",
        "Луп держит внимание минуту даже без мелодии сверху.",
      ),
    ),
    entry(
      "shape-musical-foundation",
      "beat-production",
      30,
      FOUNDATION,
      t("Define the musical foundation", "Определите музыкальную основу"),
      t(
        "Key, chords and the main motif are chosen and fit the intended mood.",
        "Тональность, аккорды и главный мотив выбраны и подходят задуманному настроению.",
      ),
      [
        t(
          "Settle the key and a short chord progression before stacking more parts.",
          "Определитесь с тональностью и короткой последовательностью аккордов, прежде чем наслаивать партии.",
        ),
        t(
          "Keep one recognisable motif and let the other parts leave room for it.",
          "Оставьте один узнаваемый мотив, а остальным партиям дайте уступить ему место.",
        ),
      ],
      t(
        "You can hum the main motif and name the key and the chords used.",
        "Главный мотив можно напеть, а тональность и аккорды — назвать.",
      ),
    ),
    entry(
      "define-section-map",
      "arrangement",
      100,
      FOUNDATION,
      t("Map the track sections", "Разметьте секции трека"),
      t(
        "Every section has a name, a length and a role in the track's story.",
        "У каждой секции есть название, длина и роль в развитии трека.",
      ),
      [
        t(
          "Mark intro, verses, hooks, bridge and outro with markers or coloured regions.",
          "Отметьте интро, куплеты, хуки, бридж и аутро маркерами или цветными областями.",
        ),
        t(
          "Compare the section lengths with a reference in the same direction.",
          "Сравните длину секций с референсом того же направления.",
        ),
      ],
      t(
        "The whole track structure is visible at a glance in the arrangement view.",
        "Вся структура трека видна одним взглядом в окне аранжировки.",
      ),
    ),
    entry(
      "create-energy-contrast",
      "arrangement",
      110,
      FOUNDATION,
      t("Create energy contrast", "Создайте контраст энергии"),
      t(
        "Sections differ clearly in energy, and the peak is felt as a peak.",
        "Секции заметно различаются по энергии, а кульминация ощущается кульминацией.",
      ),
      [
        t(
          "Remove or add layers at section changes instead of only raising the level.",
          "На стыках секций убирайте или добавляйте слои, а не просто поднимайте громкость.",
        ),
        t(
          "Prepare each transition with a fill, a drop-out or a riser that suits the style.",
          "Готовьте каждый переход сбивкой, паузой или райзером в духе стиля.",
        ),
      ],
      t(
        "A listener can tell where the track builds, peaks and rests without seeing the screen.",
        "Слушатель слышит, где трек нарастает, где пик и где пауза, не глядя на экран.",
      ),
    ),
    entry(
      "commit-arrangement",
      "arrangement",
      120,
      FOUNDATION,
      t("Commit the arrangement", "Зафиксируйте аранжировку"),
      t(
        "The arrangement is final enough that recording and mixing do not change the structure.",
        "Аранжировка достаточно окончательна, чтобы запись и сведение не меняли структуру.",
      ),
      [
        t(
          "Render or freeze instrument parts that are settled and save a named arrangement version.",
          "Зафиксируйте в аудио готовые инструментальные партии и сохраните версию аранжировки с понятным именем.",
        ),
        t(
          "Write down the open decisions instead of keeping endless alternatives in the session.",
          "Запишите нерешённые вопросы вместо того, чтобы держать в сессии бесконечные варианты.",
        ),
      ],
      t(
        "The song length and section order no longer change from version to version.",
        "Длина песни и порядок секций больше не меняются от версии к версии.",
      ),
    ),
    entry(
      "prepare-recording-session",
      "vocal-recording",
      200,
      VOCAL,
      t("Prepare the recording session", "Подготовьте сессию записи"),
      t(
        "Input, monitoring and levels are ready, so the performer can focus on the take.",
        "Вход, мониторинг и уровни готовы, и исполнитель может думать только о дубле.",
      ),
      [
        t(
          "Set the input level with headroom: loud phrases should peak well below clipping.",
          "Выставьте входной уровень с запасом: громкие фразы должны быть заметно ниже клиппинга.",
        ),
        t(
          "Check the headphone mix and latency before the first real take.",
          "Проверьте микс в наушниках и задержку до первого настоящего дубля.",
        ),
      ],
      t(
        "A test take plays back clean, without clipping, noise or audible delay.",
        "Пробный дубль звучит чисто: без клиппинга, шума и слышимой задержки.",
      ),
    ),
    entry(
      "capture-lead-performance",
      "vocal-recording",
      210,
      VOCAL,
      t("Capture the lead performance", "Запишите основной вокал"),
      t(
        "Every line of the lead part exists in at least one convincing take.",
        "Каждая строка основной партии есть хотя бы в одном убедительном дубле.",
      ),
      [
        t(
          "Record several full passes or section takes while the performer is warmed up.",
          "Запишите несколько полных проходов или дублей по секциям, пока исполнитель разогрет.",
        ),
        t(
          "Mark the best moments right after each take instead of later from memory.",
          "Отмечайте лучшие места сразу после дубля, а не потом по памяти.",
        ),
      ],
      t(
        "You can name the take to use for every line of the lead part.",
        "Для каждой строки основной партии вы можете назвать нужный дубль.",
      ),
    ),
    entry(
      "capture-supporting-takes",
      "vocal-recording",
      220,
      VOCAL,
      t("Capture doubles and backing parts", "Запишите дабы и бэки"),
      t(
        "Doubles, ad-libs and backing parts are recorded to support the lead, not compete with it.",
        "Дабы, эдлибы и бэки записаны так, чтобы поддерживать основную партию, а не спорить с ней.",
      ),
      [
        t(
          "Record doubles only for the lines that need weight, following the lead's timing closely.",
          "Записывайте дабы только там, где строке нужен вес, и точно повторяйте тайминг основной партии.",
        ),
        t(
          "Keep ad-libs and harmonies on their own clearly named tracks.",
          "Держите эдлибы и гармонии на отдельных понятно названных дорожках.",
        ),
      ],
      t(
        "Every supporting part has a purpose and its own named track.",
        "У каждой дополнительной партии есть задача и своя подписанная дорожка.",
      ),
    ),
    entry(
      "select-and-clean-takes",
      "vocal-editing",
      300,
      VOCAL,
      t("Compile and clean the takes", "Соберите и почистите дубли"),
      t(
        "One compiled lead exists, free of clicks, breaths that distract and noise between phrases.",
        "Есть один собранный основной вокал без щелчков, мешающих вдохов и шума между фразами.",
      ),
      [
        t(
          "Comp the best phrases into one track and crossfade every edit.",
          "Соберите лучшие фразы на одну дорожку и сделайте кроссфейд на каждой склейке.",
        ),
        t(
          "Reduce distracting breaths and noise instead of cutting every breath away.",
          "Приглушите мешающие вдохи и шум, а не вырезайте каждый вдох.",
        ),
      ],
      t(
        "The compiled lead plays through without audible edits.",
        "Собранный вокал проигрывается целиком без слышимых склеек.",
      ),
    ),
    entry(
      "align-vocal-timing",
      "vocal-editing",
      310,
      VOCAL,
      t("Refine the timing", "Поправьте тайминг"),
      t(
        "Lead, doubles and backing parts sit together and with the beat where it matters.",
        "Основная партия, дабы и бэки совпадают друг с другом и с битом там, где это важно.",
      ),
      [
        t(
          "Align starts and consonant endings of doubles to the lead first.",
          "Сначала подровняйте к основной партии начала фраз и окончания согласных у дабов.",
        ),
        t(
          "Keep intentional push and lay-back; correct only what sounds like a mistake.",
          "Сохраняйте намеренное опережение и оттяжку; правьте только то, что звучит как ошибка.",
        ),
      ],
      t(
        "Stacked parts sound like one performance, with no flams on consonants.",
        "Наложенные партии звучат как одно исполнение, без двоения на согласных.",
      ),
    ),
    entry(
      "correct-vocal-pitch",
      "vocal-editing",
      320,
      VOCAL,
      t("Check the intonation", "Проверьте интонацию"),
      t(
        "Notes that pull out of key are corrected, while the voice keeps its character.",
        "Ноты, уходящие из тональности, поправлены, а голос сохранил характер.",
      ),
      [
        t(
          "Listen for sustained notes and phrase endings first; they reveal pitch problems most.",
          "Сначала слушайте длинные ноты и окончания фраз: там проблемы с интонацией слышнее всего.",
        ),
        t(
          "Use correction as a deliberate effect or keep it inaudible, not somewhere in between.",
          "Используйте коррекцию либо как осознанный эффект, либо незаметно — не посередине.",
        ),
      ],
      t(
        "No note sounds out of tune in solo or in the mix, and no artefacts are audible.",
        "Ни одна нота не звучит фальшиво ни соло, ни в миксе, и артефактов не слышно.",
      ),
    ),
    entry(
      "establish-static-balance",
      "mixing",
      400,
      ALL,
      t("Build the static balance", "Выставьте статичный баланс"),
      t(
        "With faders and panning alone, every important part is heard in its intended role.",
        "Одними фейдерами и панорамой каждая важная партия слышна в своей роли.",
      ),
      [
        t(
          "Start with all faders down and bring parts in by importance, leaving headroom on the master.",
          "Начните с опущенных фейдеров и вводите партии по важности, оставляя запас на мастере.",
        ),
        t(
          "Check the balance at low volume, where level differences are easiest to judge.",
          "Проверяйте баланс на тихой громкости — так разницу уровней оценить проще всего.",
        ),
      ],
      t(
        "The rough balance already works without effects and the master does not clip.",
        "Черновой баланс работает без эффектов, а мастер не клиппует.",
      ),
    ),
    entry(
      "control-low-end-and-space",
      "mixing",
      410,
      ALL,
      t("Separate low end and space", "Разделите низ и пространство"),
      t(
        "Kick and bass are clear, and no part muddies the low mids.",
        "Бочка и бас читаются, и ни одна партия не замутняет нижнюю середину.",
      ),
      [
        t(
          "Decide which of kick and bass owns the lowest octave and make room for it.",
          "Решите, кому из бочки и баса принадлежит самая нижняя октава, и освободите ей место.",
        ),
        t(
          "Filter lows from parts that do not need them and check the result in mono.",
          "Срежьте низ у партий, которым он не нужен, и проверьте результат в моно.",
        ),
      ],
      t(
        "The low end stays clear and stable in mono and on small speakers.",
        "Низ остаётся чистым и стабильным в моно и на маленьких колонках.",
      ),
    ),
    entry(
      "build-mix-buses",
      "mixing",
      420,
      ALL,
      t("Organize the mix groups", "Разведите дорожки по группам и шинам"),
      t(
        "Related parts run through groups, so the mix can be adjusted in a few moves.",
        "Родственные партии идут через группы, и микс можно поправить несколькими движениями.",
      ),
      [
        t(
          "Route drums, music, vocals and effects to their own groups.",
          "Направьте барабаны, музыку, вокал и эффекты в отдельные группы.",
        ),
        t(
          "Keep group processing gentle; it should glue, not repair.",
          "Обрабатывайте группы мягко: обработка должна склеивать, а не чинить.",
        ),
      ],
      t(
        "Each main group can be raised or lowered without breaking the balance inside it.",
        "Каждую основную группу можно поднять или опустить, не ломая баланс внутри неё.",
      ),
    ),
    entry(
      "shape-vocal-eq",
      "mixing",
      430,
      VOCAL,
      t("Make room for the vocal", "Освободите место для вокала"),
      t(
        "The vocal is clear and intelligible without being harsh or thin.",
        "Вокал понятный и разборчивый, но не резкий и не тонкий.",
      ),
      [
        t(
          "Remove rumble and boxy resonances before adding any brightness.",
          "Уберите гул и коробочные резонансы, прежде чем добавлять яркость.",
        ),
        t(
          "Make space in competing instruments rather than only boosting the vocal.",
          "Освобождайте место в мешающих инструментах, а не только поднимайте вокал.",
        ),
      ],
      t(
        "Every word is understandable at a moderate listening level.",
        "Каждое слово понятно на умеренной громкости.",
      ),
    ),
    entry(
      "control-vocal-dynamics",
      "mixing",
      440,
      VOCAL,
      t("Control vocal dynamics", "Выровняйте динамику вокала"),
      t(
        "Quiet and loud phrases both sit in the mix without riding the fader constantly.",
        "Тихие и громкие фразы одинаково держатся в миксе без постоянной работы фейдером.",
      ),
      [
        t(
          "Use moderate compression and watch the gain reduction on the loudest phrases.",
          "Используйте умеренную компрессию и следите за подавлением на самых громких фразах.",
        ),
        t(
          "Fix single loud words with clip gain or automation before compressing harder.",
          "Отдельные громкие слова поправьте уровнем клипа или автоматизацией, а не более жёсткой компрессией.",
        ),
      ],
      t(
        "No phrase jumps out or disappears across the whole song.",
        "Ни одна фраза не выпрыгивает и не проваливается на протяжении всей песни.",
      ),
    ),
    entry(
      "manage-vocal-sibilance",
      "mixing",
      450,
      VOCAL,
      t("Check vocal sibilance", "Проверьте сибилянты"),
      t(
        "S and T sounds are clear but no longer sharp or piercing.",
        "Звуки «с» и «т» разборчивы, но больше не режут слух.",
      ),
      [
        t(
          "Listen for sibilance after EQ and compression, which often make it stronger.",
          "Слушайте сибилянты после эквалайзера и компрессии: они часто их усиливают.",
        ),
        t(
          "Reduce only the harsh moments; a lisping vocal is worse than a bright one.",
          "Приглушайте только резкие места: шепелявый вокал хуже яркого.",
        ),
      ],
      t(
        "Sibilants sound natural on headphones at a loud level.",
        "На наушниках и на большой громкости шипящие звучат естественно.",
      ),
    ),
    entry(
      "add-vocal-saturation",
      "mixing",
      460,
      VOCAL,
      t("Evaluate vocal saturation", "Оцените сатурацию вокала"),
      t(
        "The vocal has the density and character the direction calls for, with matched level.",
        "У вокала есть плотность и характер, которых требует направление, а уровень выровнен.",
      ),
      [
        t(
          "Compare with and without saturation at the same loudness before deciding.",
          "Сравните звук с сатурацией и без неё на одинаковой громкости, прежде чем решать.",
        ),
        t(
          "Prefer parallel or gentle settings when the vocal should stay natural.",
          "Если вокал должен остаться естественным, выбирайте параллельную или мягкую обработку.",
        ),
      ],
      t(
        "At matched level you can name what the saturation adds, or it is switched off.",
        "На равной громкости вы можете сказать, что добавляет сатурация, — иначе она выключена.",
      ),
    ),
    entry(
      "place-vocal-in-space",
      "mixing",
      470,
      VOCAL,
      t("Place the vocal in space", "Разместите вокал в пространстве"),
      t(
        "Reverb and delay give the vocal depth without pushing it back or blurring words.",
        "Реверб и дилей дают вокалу глубину, не отодвигая его и не размывая слова.",
      ),
      [
        t(
          "Use sends for reverb and delay and filter their returns.",
          "Подавайте реверб и дилей через посылы и фильтруйте их возвраты.",
        ),
        t(
          "Time the decay and delay to the tempo so the space breathes with the track.",
          "Подстройте затухание и дилей под темп, чтобы пространство дышало вместе с треком.",
        ),
      ],
      t(
        "Muting the effects makes the vocal feel dry, yet with them every word stays clear.",
        "Без эффектов вокал кажется сухим, а с ними каждое слово остаётся разборчивым.",
      ),
    ),
    entry(
      "automate-vocal-focus",
      "mixing",
      480,
      VOCAL,
      t("Automate the focus", "Автоматизируйте фокус"),
      t(
        "Automation keeps the most important element in front at every moment of the song.",
        "Автоматизация держит самый важный элемент впереди в каждый момент песни.",
      ),
      [
        t(
          "Ride vocal level and effect sends section by section.",
          "Ведите уровень вокала и посылы на эффекты по секциям.",
        ),
        t(
          "Lower competing parts briefly when an important line needs the space.",
          "Ненадолго приглушайте мешающие партии, когда важной строке нужно место.",
        ),
      ],
      t(
        "Listening once through, your attention is always led to the right part.",
        "При прослушивании внимание всё время приводится к нужной партии.",
      ),
    ),
    entry(
      "prepare-premaster",
      "mastering",
      500,
      ALL,
      t("Prepare the pre-master", "Подготовьте предмастер"),
      t(
        "The mixdown has headroom, no clipping and no processing that mastering must undo.",
        "У сведения есть запас, нет клиппинга и нет обработки, которую мастерингу пришлось бы отменять.",
      ),
      [
        t(
          "Render the mix with headroom and without a limiter that only raises loudness.",
          "Экспортируйте микс с запасом и без лимитера, который только поднимает громкость.",
        ),
        t(
          "Listen to the render from start to end before treating it as the mastering source.",
          "Прослушайте экспорт от начала до конца, прежде чем считать его исходником для мастеринга.",
        ),
      ],
      t(
        "The pre-master file peaks below full scale and sounds like the approved mix.",
        "Пики предмастера ниже полной шкалы, и он звучит как утверждённый микс.",
      ),
    ),
    entry(
      "control-final-dynamics",
      "mastering",
      510,
      ALL,
      t("Set the final dynamics", "Задайте итоговую динамику"),
      t(
        "Loudness fits the release and the track still breathes where it should.",
        "Громкость подходит для релиза, а трек по-прежнему дышит там, где нужно.",
      ),
      [
        t(
          "Raise loudness step by step and compare at matched level with the unlimited version.",
          "Поднимайте громкость шагами и сравнивайте с версией без лимитера на равной громкости.",
        ),
        t(
          "Keep true peaks below the limit your delivery requires.",
          "Держите истинные пики ниже предела, который требует площадка.",
        ),
      ],
      t(
        "At matched level the master sounds at least as punchy as the pre-master.",
        "На равной громкости мастер звучит не менее плотно, чем предмастер.",
      ),
    ),
    entry(
      "verify-translation",
      "mastering",
      520,
      ALL,
      t("Verify translation", "Проверьте трек на разных системах"),
      t(
        "The balance and main roles remain intact across several playback types.",
        "Баланс и главные роли сохраняются на разных системах прослушивания.",
      ),
      [
        t(
          "Check low volume, mono, headphones and an available small system.",
          "Послушайте трек тихо, в моно, в наушниках и на маленькой колонке, если она есть.",
        ),
        t(
          "Note recurring problems rather than every device difference.",
          "Записывайте повторяющиеся проблемы, а не каждую разницу между устройствами.",
        ),
      ],
      t(
        "No single recurring issue undermines the track across most checks.",
        "Ни одна повторяющаяся проблема не портит трек в большинстве проверок.",
      ),
    ),
    entry(
      "set-export-format",
      "export",
      600,
      ALL,
      t("Define the export format", "Определите формат экспорта"),
      t(
        "Sample rate, bit depth, file type and naming are agreed for every deliverable.",
        "Для каждого файла согласованы частота, разрядность, формат и имя.",
      ),
      [
        t(
          "Ask the distributor or recipient for their requirements before rendering.",
          "Узнайте требования дистрибьютора или получателя до экспорта.",
        ),
        t(
          "Write the agreed formats and file names down in one place.",
          "Запишите согласованные форматы и имена файлов в одном месте.",
        ),
      ],
      t(
        "You can list every file to deliver with its format, without guessing.",
        "Вы можете без догадок перечислить все файлы для отправки с их форматами.",
      ),
    ),
    entry(
      "render-deliverables",
      "export",
      610,
      ALL,
      t("Render the master and deliverables", "Экспортируйте мастер и файлы"),
      t(
        "The master and every other agreed file are rendered from the same final version.",
        "Мастер и все остальные согласованные файлы экспортированы из одной финальной версии.",
      ),
      [
        t(
          "Render all files from the same project version and the same start and end.",
          "Экспортируйте все файлы из одной версии проекта с одинаковым началом и концом.",
        ),
        t(
          "Keep normalization off and dither only when reducing bit depth.",
          "Держите нормализацию выключенной и применяйте дизеринг только при уменьшении разрядности.",
        ),
      ],
      t(
        "Every agreed file exists once, with a clear name and the agreed format.",
        "Каждый согласованный файл есть в одном экземпляре, с понятным именем и в нужном формате.",
      ),
    ),
    entry(
      "verify-exported-files",
      "export",
      620,
      ALL,
      t("Verify the exported files", "Проверьте экспортированные файлы"),
      t(
        "The files that leave the studio are complete, correct and sound as intended.",
        "Файлы, которые уходят из студии, полные, правильные и звучат как задумано.",
      ),
      [
        t(
          "Play every file outside the DAW from start to end.",
          "Прослушайте каждый файл вне DAW от начала до конца.",
        ),
        t(
          "Check format, length, start silence and loudness against the agreed list.",
          "Сверьте формат, длину, тишину в начале и громкость со списком требований.",
        ),
      ],
      t(
        "Every delivered file passes the check without a fix after sending.",
        "Каждый отправленный файл проходит проверку, и исправлять после отправки ничего не нужно.",
      ),
    ),
  ],
};

const entriesById: ReadonlyMap<string, ProductionKnowledgeEntry> = new Map(
  ProductionKnowledgeCatalog.entries.map((item) => [item.id, item]),
);

/** The catalog entry with this knowledge id, or undefined. */
export function findKnowledgeEntry(id: string): ProductionKnowledgeEntry | undefined {
  return entriesById.get(id);
}
