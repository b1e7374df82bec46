import type { AssessmentKey } from "./assessmentCopy.en";

// Russian texts of the assessment and the delivery targets: the same keys, in the same order.
export const assessmentRu: Record<AssessmentKey, string> = {
  "assessment.status.excellent": "Технически готово",
  "assessment.status.improve": "Стоит кое-что поправить",
  "assessment.status.needsWork": "Сначала устраните риски",

  "assessment.target.streaming": "Стриминг — универсально",
  "assessment.target.spotify": "Spotify",
  "assessment.target.appleMusic": "Apple Music",
  "assessment.target.yandexMusic": "Яндекс Музыка",
  "assessment.target.youtube": "YouTube",
  "assessment.target.soundCloud": "SoundCloud",
  "assessment.target.shortVideo": "TikTok / короткие видео",
  "assessment.target.club": "Клуб",
  "assessment.target.cdMaster": "CD-мастер",
  "assessment.target.archiveMaster": "Архивный мастер",
  "assessment.target.distributor": "Дистрибьютор / агрегатор",

  "assessment.targetGroup.streaming": "Стриминговые сервисы",
  "assessment.targetGroup.special": "Особые задачи",
  "assessment.targetGroup.master": "Мастер и архив",
  "assessment.targetGroup.delivery": "Дистрибуция",

  "assessment.targetGuidance.streaming":
    "Используйте стереомастер без потерь с обычной для продакшна частотой дискретизации.",
  "assessment.targetGuidance.spotify":
    "Отдавайте стереомастер в наилучшем исходном качестве; сейчас Spotify предпочитает FLAC, но принимает и подходящий WAV.",
  "assessment.targetGuidance.appleMusic":
    "Сохраните исходный 24-битный PCM-мастер и, если возможно, его родную частоту дискретизации.",
  "assessment.targetGuidance.yandexMusic":
    "Подготовьте чистый стереомастер без потерь и отгрузите его через дистрибьютора-партнёра Яндекс Музыки.",
  "assessment.targetGuidance.youtube":
    "Для звука музыкального клипа лучше взять стерео без потерь в 48 кГц; для партнёрской отгрузки советуют 24 бита.",
  "assessment.targetGuidance.soundCloud":
    "Лучше загружать исходник без потерь — WAV, FLAC или AIFF, чтобы не добавлять ещё одно сжатие с потерями.",
  "assessment.targetGuidance.shortVideo":
    "Берите чистый исходник без потерь, желательно в 48 кГц: видеоплатформа всё равно перекодирует звук по-своему.",
  "assessment.targetGuidance.club":
    "Используйте файл без потерь и проверьте его на реальной системе — у диджея или на площадке.",
  "assessment.targetGuidance.cdMaster": "Подготовьте PCM 44,1 кГц / 16 бит, а авторинг диска проверьте отдельно.",
  "assessment.targetGuidance.archiveMaster":
    "Храните финальный мастер в родном разрешении и в формате без потерь; не повышайте частоту только ради этого профиля.",
  "assessment.targetGuidance.distributor":
    "Подготовьте технический мастер до загрузки к дистрибьютору или агрегатору.",

  "assessment.targetLimitations.streaming":
    "У стриминговых сервисов разные правила приёма и нормализации; это внутренний ориентир сразу для всех площадок.",
  "assessment.targetLimitations.spotify":
    "Нормализация при воспроизведении зависит от настроек слушателя и устройства, а у дистрибьютора могут быть свои требования.",
  "assessment.targetLimitations.appleMusic":
    "Apple Digital Masters не задаёт диапазон LUFS, который использует эта оценка; диапазон громкости — внутренний ориентир.",
  "assessment.targetLimitations.yandexMusic":
    "Яндекс Музыка публикует сведения об отгрузке через партнёров и о качестве воспроизведения, но не даёт открытых требований к мастер-файлу или целевого LUFS. Формат и громкость здесь — ориентиры Quenbar; уточните актуальные требования своего дистрибьютора.",
  "assessment.targetLimitations.youtube":
    "YouTube не принимает отдельный аудиофайл для обычного видео; здесь проверяется исходный звук, а не итоговый видеоконтейнер.",
  "assessment.targetLimitations.soundCloud":
    "SoundCloud поддерживает больше форматов, чем перечислено здесь, и не публикует целевой диапазон громкости; в оценке используется внутренний ориентир.",
  "assessment.targetLimitations.shortVideo":
    "Сервисы коротких видео и дистрибьюторы меняют требования к кодированию; диапазоны здесь — внутренние ориентиры Quenbar.",
  "assessment.targetLimitations.club":
    "Для клуба нет универсального целевого LUFS: звук на площадках, подход диджеев и ожидания жанра различаются.",
  "assessment.targetLimitations.cdMaster":
    "Диапазон LUFS — внутренний рабочий ориентир и не входит в требования формата CD 44,1 кГц / 16 бит.",
  "assessment.targetLimitations.archiveMaster":
    "У архивного мастера нет универсальной цели по громкости; сохраняйте родное разрешение и описывайте источник.",
  "assessment.targetLimitations.distributor":
    "Это техническая проверка перед загрузкой, а не стриминговый сервис. Единых требований у дистрибьюторов нет; сверьтесь с актуальной спецификацией для релиза.",

  "assessment.headline.excellent": "Серьёзных технических рисков не найдено.",
  "assessment.headline.improve": "Замеры показывают несколько поправимых моментов.",
  "assessment.headline.needsWork": "Замеры показывают риски, которые могут сказаться на воспроизведении.",

  "assessment.summary.excellent":
    "В пределах ориентиров цели. Это не гарантия, что площадка примет трек.",
  "assessment.summary.improve": "Начните с первой рекомендации, заново сделайте экспорт и проверьте снова.",
  "assessment.summary.needsWork": "Перед релизом исправьте самый рискованный пункт и проверьте снова.",

  "assessment.positive.loudnessInRange": "Измеренная громкость в пределах ориентира для выбранной цели.",
  "assessment.positive.truePeakSafe": "Измеренный True Peak не выше текущего потолка.",
  "assessment.positive.stereoStable": "Измеренная стереокорреляция не показывает явного конфликта фаз.",
  "assessment.positive.dynamicRangeHealthy": "Измеренный LRA выше базового порога предупреждения о слабой динамике.",
  "assessment.positive.losslessSource": "Файл в формате без потерь — подходит для технической проверки.",

  "assessment.improvement.loudnessTooQuiet": "Измеренная интегральная громкость ниже ориентира для выбранной цели.",
  "assessment.improvement.loudnessTooLoud":
    "Измеренная интегральная громкость выше ориентира; площадка может применить нормализацию.",
  "assessment.improvement.truePeakRisk":
    "Измеренный True Peak выше выбранного потолка — это повышает риск искажений при конвертации.",
  "assessment.improvement.clippingRisk": "Измеренные пики указывают на риск клиппинга.",
  "assessment.improvement.stereoPhaseRisk": "Измеренная стереокорреляция указывает на возможные проблемы в моно.",
  "assessment.improvement.lowDynamics":
    "Измеренный LRA ниже базового порога; прежде чем менять динамику, проверьте это на слух.",
  "assessment.improvement.mp3Source": "MP3 — формат с потерями; финальный мастер проверяйте в WAV или AIFF.",
  "assessment.improvement.sampleRateLow": "Частота дискретизации ниже текущего общего ориентира для релиза.",
  "assessment.improvement.loudnessUnavailable": "Интегральную громкость этого файла не удалось надёжно измерить.",

  "assessment.action.loudnessTooQuiet":
    "Если нужно громче, сравните с подходящим референсом, поднимайте уровень постепенно, сделайте экспорт и проверьте снова.",
  "assessment.action.loudnessTooLoud":
    "Попробуйте убавить выход мастера или уровень на входе лимитера, затем сделайте экспорт и проверьте снова.",
  "assessment.action.truePeakRisk":
    "Опустите выход мастера или потолок лимитера настолько, чтобы уложиться в ориентир, и повторите проверку.",
  "assessment.action.clippingRisk":
    "Убавьте выход мастера и перед публикацией проверьте лимитер и всю цепочку экспорта.",
  "assessment.action.stereoPhaseRisk":
    "Послушайте в моно. Если важные элементы заметно меняются, проверьте расширение стереобазы, полярность и стереоэффекты.",
  "assessment.action.lowDynamics":
    "Сравните на одинаковой громкости; если мастер звучит пережатым, ослабьте лимитер или компрессор.",
  "assessment.action.mp3Source":
    "Для финальной технической проверки экспортируйте копию в WAV или AIFF; 24 бита — удобный рабочий вариант, если поддерживается.",
  "assessment.action.sampleRateLow":
    "Уточните требования к отгрузке и экспортируйте в поддерживаемой частоте — обычно 44,1 или 48 кГц.",
  "assessment.action.loudnessUnavailable":
    "Проверьте весь экспортированный трек, а не очень короткий фрагмент, и повторите проверку.",
};
