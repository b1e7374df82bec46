// Where each production step lives in the four named DAWs, and how stems come into each of them.
// A step guide copies its DAW's guide for the step's workflow area.
import type { LocalizedText } from "../creative-direction/catalogTypes";
import { ProductionKnowledgeCatalog } from "./knowledgeCatalog";
import { isReviewCurrent } from "./reviewCurrency";
import { isOneOf } from "./productionVocabulary";
import { NAMED_DAW_IDS, type NamedDawId, type WorkflowArea } from "../../records/production";

export const GUIDES_REVIEWED_ON = "2026-07-30";

export interface DawStepGuide {
  id: string;
  dawId: NamedDawId;
  productionKnowledgeId: string;
  title: LocalizedText;
  steps: [LocalizedText, LocalizedText];
  officialSourceUrl: string;
  reviewedOn: string;
}

export interface DawImportGuide {
  dawId: NamedDawId;
  title: LocalizedText;
  steps: [LocalizedText, LocalizedText];
  officialSourceUrl: string;
  reviewedOn: string;
}

interface AreaGuide {
  title: string;
  steps: [LocalizedText, LocalizedText];
  officialSourceUrl: string;
}

function t(en: string, ru: string): LocalizedText {
  return { ru, en };
}

const FL_MANUAL = "https://www.image-line.com/fl-studio-learning/fl-studio-online-manual/html/";
const LOGIC_MANUAL = "https://support.apple.com/guide/logicpro/";
const LIVE_MANUAL = "https://www.ableton.com/en/live-manual/12/";
const STUDIO_PRO_MANUAL = "https://s1manual.presonus.com/Content/";
const STUDIO_PRO_HOME = `${STUDIO_PRO_MANUAL}Introduction_Topics/Welcome.htm`;

export const DAW_AREA_GUIDES: Readonly<Record<NamedDawId, Record<WorkflowArea, AreaGuide>>> = {
  "fl-studio": {
    "beat-production": {
      title: "Channel Rack → Piano roll → Playlist",
      steps: [
        t(
          "Build the instruments and drums in the Channel Rack, then refine notes and rhythm in the Piano roll.",
          "Соберите инструменты и барабаны в Channel Rack, затем доработайте ноты и ритм в Piano roll.",
        ),
        t(
          "Place the resulting Pattern Clips in the Playlist and assign used channels to separate Mixer Tracks.",
          "Разместите получившиеся Pattern Clips в Playlist и назначьте каналам отдельные Mixer Tracks.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}channelrack.htm`,
    },
    arrangement: {
      title: "Playlist (F5)",
      steps: [
        t("Open the Playlist with F5 and lay the sections out with markers.", "Откройте Playlist клавишей F5 и разметьте секции маркерами."),
        t(
          "Mute or remove clips per section to shape the energy, then check the whole run.",
          "Отключайте или убирайте клипы по секциям, чтобы выстроить энергию, и прослушайте всё целиком.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}playlist.htm`,
    },
    "vocal-recording": {
      title: "Playlist Audio Track → Mixer Input",
      steps: [
        t("Select the audio input on a Mixer Track and arm it for recording.", "Выберите аудиовход на Mixer Track и поставьте дорожку на запись."),
        t(
          "Record into the Playlist and keep every take on its own audio track.",
          "Записывайте в Playlist и держите каждый дубль на своей аудиодорожке.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}recording.htm`,
    },
    "vocal-editing": {
      title: "Playlist → Audio Clip editor",
      steps: [
        t("Cut and arrange the best phrases directly in the Playlist.", "Режьте и раскладывайте лучшие фразы прямо в Playlist."),
        t(
          "Open an audio clip's editor for fades, timing and pitch work.",
          "Откройте редактор аудиоклипа для фейдов, тайминга и работы с высотой.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}playlist.htm`,
    },
    mixing: {
      title: "Mixer (F9) → Insert Track",
      steps: [
        t("Open the Mixer with F9 and give each part its own Insert Track.", "Откройте Mixer клавишей F9 и дайте каждой партии свою Insert Track."),
        t(
          "Load effects into the Insert Track's slots and route groups to bus tracks.",
          "Загружайте эффекты в слоты Insert Track и направляйте группы на шинные треки.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}mixer.htm`,
    },
    mastering: {
      title: "Mixer (F9) → Master",
      steps: [
        t("Select the Master track in the Mixer and keep its chain short.", "Выберите Master в Mixer и держите цепочку на нём короткой."),
        t("Compare with the chain bypassed at matched level.", "Сравнивайте с отключённой цепочкой на равной громкости."),
      ],
      officialSourceUrl: `${FL_MANUAL}mixer.htm`,
    },
    export: {
      title: "File → Export",
      steps: [
        t("Choose File → Export and pick WAV with the agreed sample rate and depth.", "Выберите File → Export и формат WAV с согласованными частотой и разрядностью."),
        t(
          "Enable split mixer tracks for stems and render the whole song range.",
          "Для stems включите раздельный экспорт треков микшера и экспортируйте весь диапазон песни.",
        ),
      ],
      officialSourceUrl: `${FL_MANUAL}fformats_save_wav.htm`,
    },
  },
  "logic-pro": {
    "beat-production": {
      title: "Tracks area → Software Instrument Track",
      steps: [
        t("Create a Software Instrument Track for each instrument and drum part.", "Создайте Software Instrument Track для каждого инструмента и партии барабанов."),
        t("Record or draw regions and refine them in the Piano Roll.", "Запишите или нарисуйте регионы и доработайте их в Piano Roll."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}create-tracks-lgcpce5e5e6a/mac`,
    },
    arrangement: {
      title: "Tracks area → Regions",
      steps: [
        t("Use arrangement markers to name and move whole sections.", "Используйте маркеры аранжировки, чтобы называть и двигать целые секции."),
        t("Mute or remove regions per section to build contrast.", "Отключайте или убирайте регионы по секциям, чтобы создать контраст."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}arrange-regions-lgcp7f0c8f6b/mac`,
    },
    "vocal-recording": {
      title: "Audio Track → Input → Record Enable",
      steps: [
        t("Set the Audio Track's input and enable it for recording.", "Выберите вход Audio Track и поставьте дорожку на запись."),
        t("Record passes in cycle mode so takes collect in a Take Folder.", "Записывайте проходы в режиме цикла, чтобы дубли собирались в Take Folder."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}record-audio-lgcpb8d8f7c2/mac`,
    },
    "vocal-editing": {
      title: "Take Folder → Audio Track Editor",
      steps: [
        t("Comp the best phrases inside the Take Folder.", "Соберите лучшие фразы внутри Take Folder."),
        t("Refine fades, timing and pitch in the Audio Track Editor.", "Доработайте фейды, тайминг и высоту в Audio Track Editor."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}comp-takes-lgcp3c0e9d8a/mac`,
    },
    mixing: {
      title: "Mixer (X) → Channel Strip",
      steps: [
        t("Open the Mixer with X and insert effects on each Channel Strip.", "Откройте Mixer клавишей X и вставляйте эффекты на каждый Channel Strip."),
        t("Route groups and send effects through Aux channels.", "Направляйте группы и эффекты посылов через Aux-каналы."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}mixer-overview-lgcpf6b6b0a1/mac`,
    },
    mastering: {
      title: "Mixer → Stereo Output",
      steps: [
        t("Put the final chain on the Stereo Output channel strip.", "Поставьте итоговую цепочку на канал Stereo Output."),
        t("Compare with the chain bypassed at matched level.", "Сравнивайте с отключённой цепочкой на равной громкости."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}mixer-overview-lgcpf6b6b0a1/mac`,
    },
    export: {
      title: "File → Bounce → Project or Section",
      steps: [
        t("Set the bounce range to the whole song and choose PCM WAV.", "Задайте для баунса весь диапазон песни и выберите PCM WAV."),
        t("For stems, export all tracks as audio files from the same range.", "Для stems экспортируйте все треки аудиофайлами из того же диапазона."),
      ],
      officialSourceUrl: `${LOGIC_MANUAL}bounce-projects-lgcp3d0f2a6e/mac`,
    },
  },
  "ableton-live": {
    "beat-production": {
      title: "Session/Arrangement View → MIDI Track",
      steps: [
        t("Sketch clips on MIDI Tracks in Session View.", "Набросайте клипы на MIDI Tracks в Session View."),
        t("Record the best scenes into Arrangement View when the loop works.", "Когда луп работает, запишите лучшие сцены в Arrangement View."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}session-view/`,
    },
    arrangement: {
      title: "Arrangement View",
      steps: [
        t("Lay out the sections with locators in Arrangement View.", "Разметьте секции локаторами в Arrangement View."),
        t("Remove or add clips per section to build contrast.", "Убирайте и добавляйте клипы по секциям, чтобы создать контраст."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}arrangement-view/`,
    },
    "vocal-recording": {
      title: "Arrangement View → Track Arm",
      steps: [
        t("Choose the audio input and arm the track.", "Выберите аудиовход и включите запись на дорожке."),
        t("Record passes so takes collect in Take Lanes.", "Записывайте проходы, чтобы дубли собирались в Take Lanes."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}recording-new-clips/`,
    },
    "vocal-editing": {
      title: "Take Lanes → Clip View",
      steps: [
        t("Comp the best phrases from the Take Lanes.", "Соберите лучшие фразы из Take Lanes."),
        t("Refine fades, warp and pitch in Clip View.", "Доработайте фейды, варп и высоту в Clip View."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}arrangement-view/`,
    },
    mixing: {
      title: "Mixer → Device Chain",
      steps: [
        t("Balance in the Mixer and add devices to each track's Device Chain.", "Сведите баланс в Mixer и добавьте устройства в Device Chain каждой дорожки."),
        t("Group related tracks and use Return Tracks for shared effects.", "Группируйте родственные дорожки и используйте Return Tracks для общих эффектов."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}mixing/`,
    },
    mastering: {
      title: "Main Track → Device Chain",
      steps: [
        t("Put the final chain on the Main track's Device Chain.", "Поставьте итоговую цепочку в Device Chain трека Main."),
        t("Compare with the chain off at matched level.", "Сравнивайте с выключенной цепочкой на равной громкости."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}mixing/`,
    },
    export: {
      title: "File → Export Audio/Video",
      steps: [
        t("Select the whole song in Arrangement View and choose WAV.", "Выделите всю песню в Arrangement View и выберите WAV."),
        t("For stems, render all individual tracks from the same selection.", "Для stems экспортируйте все отдельные дорожки из того же выделения."),
      ],
      officialSourceUrl: `${LIVE_MANUAL}managing-files-and-sets/`,
    },
  },
  "fender-studio-pro": {
    "beat-production": {
      title: "Session Page → Track → Editor",
      steps: [
        t("Create instrument tracks for the drums and the main parts.", "Создайте инструментальные треки для барабанов и основных партий."),
        t("Record or draw parts and refine them in the Editor.", "Запишите или нарисуйте партии и доработайте их в Editor."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
    arrangement: {
      title: "Session Page → Arrange View",
      steps: [
        t("Mark the sections in the Arrange View.", "Разметьте секции в Arrange View."),
        t("Remove or add parts per section to build contrast.", "Убирайте и добавляйте партии по секциям, чтобы создать контраст."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
    "vocal-recording": {
      title: "Audio Track → Input → Record Enable",
      steps: [
        t("Set the track's input and enable it for recording.", "Выберите вход дорожки и поставьте её на запись."),
        t("Record passes so takes collect as layers.", "Записывайте проходы, чтобы дубли собирались слоями."),
      ],
      officialSourceUrl: `${STUDIO_PRO_MANUAL}Recording_Topics/Recording.htm`,
    },
    "vocal-editing": {
      title: "Editor → Event / Layers",
      steps: [
        t("Comp the best phrases from the track's layers.", "Соберите лучшие фразы из слоёв дорожки."),
        t("Refine fades and timing of each Event in the Editor.", "Доработайте фейды и тайминг каждого Event в Editor."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
    mixing: {
      title: "Console → Channel",
      steps: [
        t("Balance in the Console and insert effects on each Channel.", "Сведите баланс в Console и вставьте эффекты на каждый Channel."),
        t("Route groups to buses and shared effects to FX Channels.", "Направьте группы на шины, а общие эффекты — на FX Channels."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
    mastering: {
      title: "Mastering Page",
      steps: [
        t("Add the mixed song to the Mastering Page.", "Добавьте сведённую песню на Mastering Page."),
        t("Keep the final chain short and compare at matched level.", "Держите итоговую цепочку короткой и сравнивайте на равной громкости."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
    export: {
      title: "Session → Export Mixdown",
      steps: [
        t("Choose Export Mixdown with WAV and the agreed format.", "Выберите Export Mixdown с WAV и согласованным форматом."),
        t("For stems, export all tracks from the same song range.", "Для stems экспортируйте все дорожки из того же диапазона песни."),
      ],
      officialSourceUrl: STUDIO_PRO_HOME,
    },
  },
};

export const DawStepGuideCatalog = {
  catalogVersion: 1,
  productionKnowledgeCatalogVersion: 1,
  status: "published" as const,
  entries: NAMED_DAW_IDS.flatMap((dawId) =>
    ProductionKnowledgeCatalog.entries.map((knowledge): DawStepGuide => {
      const guide = DAW_AREA_GUIDES[dawId][knowledge.workflowArea];
      return {
        id: `${dawId}-${knowledge.id}`,
        dawId,
        productionKnowledgeId: knowledge.id,
        title: t(guide.title, guide.title),
        steps: guide.steps,
        officialSourceUrl: guide.officialSourceUrl,
        reviewedOn: GUIDES_REVIEWED_ON,
      };
    }),
  ),
};

const guideIndex: ReadonlyMap<string, DawStepGuide> = new Map(
  DawStepGuideCatalog.entries.map((guide) => [`${guide.dawId}:${guide.productionKnowledgeId}`, guide]),
);

function importGuide(dawId: NamedDawId, title: string, steps: [LocalizedText, LocalizedText], url: string): DawImportGuide {
  return { dawId, title: t(title, title), steps, officialSourceUrl: url, reviewedOn: GUIDES_REVIEWED_ON };
}

export const DAW_IMPORT_GUIDES: readonly DawImportGuide[] = [
  importGuide(
    "fl-studio",
    "Browser / Finder → Playlist",
    [
      t(
        "Drag the WAV files to separate Playlist tracks and place every file at the start of bar 1.",
        "Перетащите WAV-файлы на отдельные дорожки Playlist и поставьте каждый файл в начало первого такта.",
      ),
      t(
        "Disable unintended tempo stretching and compare the summed files with the rough mix first.",
        "Отключите нежелательное растяжение по темпу и сначала сравните сумму файлов с черновым миксом.",
      ),
    ],
    `${FL_MANUAL}playlist.htm`,
  ),
  importGuide(
    "logic-pro",
    "File → Import → Audio File",
    [
      t(
        "Create separate Audio Tracks, place the playhead at the start and import the WAV files.",
        "Создайте отдельные Audio Tracks, поставьте курсор в начало и импортируйте WAV-файлы.",
      ),
      t(
        "Check the project sample rate and do not enable Flex for already aligned song-length stems.",
        "Проверьте частоту проекта и не включайте Flex для уже выровненных stems на всю песню.",
      ),
    ],
    `${LOGIC_MANUAL}import-audio-files-lgcpa7c8b0a2/mac`,
  ),
  importGuide(
    "ableton-live",
    "Browser / Finder → Arrangement View",
    [
      t(
        "Drag the WAV files to separate Audio Tracks in Arrangement View and align their starts.",
        "Перетащите WAV-файлы на отдельные Audio Tracks в Arrangement View и выровняйте их начала.",
      ),
      t(
        "Check Warp on every file; it is usually unnecessary for already aligned song-length stems.",
        "Проверьте Warp у каждого файла: для уже выровненных stems на всю песню он обычно не нужен.",
      ),
    ],
    `${LIVE_MANUAL}managing-files-and-sets/`,
  ),
  importGuide(
    "fender-studio-pro",
    "Import File → Arrange View",
    [
      t(
        "Import the WAV files to separate Tracks and place every Event at the start of the Session.",
        "Импортируйте WAV-файлы на отдельные Tracks и поставьте каждый Event в начало сессии.",
      ),
      t(
        "Check File Tempo and disable unintended stretching before comparing with the rough mix.",
        "Проверьте File Tempo и отключите нежелательное растяжение, прежде чем сравнивать с черновым миксом.",
      ),
    ],
    STUDIO_PRO_HOME,
  ),
];

/** The current step guide of a named DAW for a knowledge entry; `other` never has one. */
export function findStepGuide(dawId: string, knowledgeId: string, now: Date = new Date()): DawStepGuide | undefined {
  if (!isOneOf(NAMED_DAW_IDS, dawId)) return undefined;
  const guide = guideIndex.get(`${dawId}:${knowledgeId}`);
  return guide && isReviewCurrent(guide.reviewedOn, now) ? guide : undefined;
}

export function findImportGuide(dawId: string, now: Date = new Date()): DawImportGuide | undefined {
  if (!isOneOf(NAMED_DAW_IDS, dawId)) return undefined;
  const guide = DAW_IMPORT_GUIDES.find((candidate) => candidate.dawId === dawId);
  return guide && isReviewCurrent(guide.reviewedOn, now, false) ? guide : undefined;
}
