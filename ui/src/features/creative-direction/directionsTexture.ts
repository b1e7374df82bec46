// Catalog rows of the played and textural directions: rock and alternative, indie and bedroom pop,
// lo-fi and downtempo, ambient and cinematic.
import { referenceTrack, signalList, subgenre, text } from "./catalogBuilders";
import type { CreativeDirection } from "./catalogTypes";

export const rockAlternative: CreativeDirection = {
  id: "rock-alternative",
  name: text("Rock & Alternative", "Рок и альтернатива"),
  summary: text(
    "Live interaction between drums, bass and guitars with clear section dynamics.",
    "Живое взаимодействие барабанов, баса и гитар с ясной динамикой частей.",
  ),
  fitHint: text(
    "A good fit when the track should feel played by a band and hit hard on stage.",
    "Подходит, когда трек должен звучать как игра группы и бить со сцены.",
  ),
  subgenres: [
    subgenre("alternative-rock", text("Alternative rock", "Альтернативный рок"), text("Loud guitars and live drums with quiet-loud contrasts.", "Громкие гитары и живые барабаны с контрастом тихо-громко."), ["energy:high", "instrument:guitars", "instrument:acoustic-drums"]),
    subgenre("pop-rock", text("Pop rock", "Поп-рок"), text("Big sing-along choruses with a band behind them.", "Большие припевы, которые поёт весь зал, с группой за спиной."), ["mood:uplifting", "vocal:melodic", "context:live"]),
    subgenre("post-punk", text("Post-punk", "Пост-панк"), text("Driving bass lines, straight drums and a cold, dark mood.", "Напористый бас, ровные барабаны и холодное мрачное настроение."), ["mood:dark", "instrument:live-bass", "groove:straight"]),
  ],
  signals: {
    moods: signalList("aggressive 2, melancholic 2, uplifting 2, tense 1"),
    energies: signalList("high 3, medium 2"),
    grooves: signalList("straight 3, syncopated 1"),
    densities: signalList("dense 3, balanced 2"),
    vocals: signalList("melodic 3, spoken 1"),
    instruments: signalList("guitars 3, acoustic-drums 3, live-bass 3, piano-keys 1"),
    contexts: signalList("live 3, headphones 2, focused-listening 2"),
  },
  production: {
    tempo: { minBpm: 88, maxBpm: 156, feel: text("Set by the drummer's energy rather than by a grid.", "Его задаёт энергия барабанщика, а не сетка.") },
    groove: text("Keep the band's push and pull; do not align every hit to the grid.", "Сохраните живое дыхание группы и не выравнивайте каждый удар по сетке."),
    drums: text("Record or program a real kit with room sound and dynamic fills.", "Запишите или запрограммируйте живую установку с комнатой и динамичными сбивками."),
    bass: text("Lock the bass to the kick and let it drive the verses.", "Сцепите бас с бочкой и дайте ему вести куплеты."),
    harmony: text("Power chords and simple progressions leave room for riffs.", "Пауэр-аккорды и простые последовательности оставляют место риффам."),
    instruments: text("Two guitar parts with different roles give width and clarity.", "Две гитарные партии с разными ролями дают ширину и ясность."),
    vocal: text("Let the voice push through the guitars; raw takes often work best.", "Пусть голос пробивается сквозь гитары: часто лучше всего работают сырые дубли."),
    arrangement: text("Contrast quiet verses with loud choruses and build to a final peak.", "Противопоставьте тихие куплеты громким припевам и дойдите до финальной кульминации."),
    soundDesign: text("Shape tone at the amp and microphone before reaching for plugins.", "Ищите тембр в усилителе и микрофоне, прежде чем браться за плагины."),
    mixingRisks: [
      text("Distorted guitars mask the vocal in the upper mids.", "Перегруженные гитары маскируют вокал в верхней середине."),
      text("Over-compressed drums lose the dynamics of the performance.", "Пережатые барабаны теряют динамику исполнения."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Nirvana", "Smells Like Teen Spirit", 1991, [
        ["dynamics", "How quiet verses make the loud chorus explode.", "Как тихие куплеты заставляют громкий припев взрываться."],
        ["arrangement", "How one riff carries every section.", "Как один рифф несёт все части песни."],
      ]),
      referenceTrack("Radiohead", "Paranoid Android", 1997, [
        ["arrangement", "How a long song moves through very different sections.", "Как длинная песня проходит через совсем разные части."],
        ["texture", "How acoustic and distorted guitars trade places.", "Как акустические и перегруженные гитары меняются местами."],
      ]),
      referenceTrack("Arctic Monkeys", "Do I Wanna Know?", 2013, [
        ["rhythm", "How a slow, heavy stomp gives the riff its weight.", "Как медленный тяжёлый шаг даёт риффу вес."],
        ["low-end", "How bass and guitar double the riff for power.", "Как бас и гитара удваивают рифф ради мощи."],
      ]),
    ],
  },
};

export const indieBedroom: CreativeDirection = {
  id: "indie-bedroom",
  name: text("Indie & Bedroom Pop", "Инди и бедрум-поп"),
  summary: text(
    "Personal character, a compact palette and an intentionally close recorded feel.",
    "Личный характер, компактная палитра и нарочито близкое, домашнее звучание.",
  ),
  fitHint: text(
    "A good fit when honesty and atmosphere matter more than a big production.",
    "Подходит, когда искренность и атмосфера важнее большого продакшна.",
  ),
  subgenres: [
    subgenre("bedroom-pop", text("Bedroom pop", "Бедрум-поп"), text("Soft, close vocals and a few instruments recorded at home.", "Тихий близкий вокал и несколько инструментов, записанных дома."), ["mood:intimate", "density:sparse", "context:headphones"]),
    subgenre("dream-pop", text("Dream pop", "Дрим-поп"), text("Washed-out guitars and pads with a floating voice.", "Размытые гитары и пэды с парящим голосом."), ["mood:dreamy", "instrument:pads", "vocal:melodic"]),
    subgenre("indie-electronic", text("Indie electronic", "Инди-электроника"), text("Quirky synths, found sounds and broken beats.", "Странные синтезаторы, найденные звуки и ломаные биты."), ["groove:broken", "instrument:synths", "instrument:found-sound"]),
  ],
  signals: {
    moods: signalList("intimate 3, dreamy 3, melancholic 2, playful 1"),
    energies: signalList("low 3, medium 2"),
    grooves: signalList("straight 2, swung 1, free 1"),
    densities: signalList("sparse 3, balanced 2"),
    vocals: signalList("melodic 3, spoken 1, instrumental 1"),
    instruments: signalList("guitars 3, synths 2, found-sound 2, piano-keys 1"),
    contexts: signalList("headphones 3, focused-listening 3, short-video 1"),
  },
  production: {
    tempo: { minBpm: 72, maxBpm: 124, feel: text("Unhurried, like a song played for one person.", "Неспешно, будто песня звучит для одного человека.") },
    groove: text("Simple, slightly loose drums keep the focus on the song.", "Простые, чуть свободные барабаны держат внимание на песне."),
    drums: text("A drum machine or soft kit, often quieter than in other styles.", "Драм-машина или мягкая установка, часто тише, чем в других стилях."),
    bass: text("A simple bass that follows the chords is usually enough.", "Обычно хватает простого баса, который идёт за аккордами."),
    harmony: text("Unusual chord colours and small detours give personality.", "Необычные краски аккордов и небольшие отступления дают индивидуальность."),
    instruments: text("A guitar or keyboard with one characterful synth sets the sound.", "Гитара или клавиши с одним характерным синтезатором задают звук."),
    vocal: text("Sing close and soft; imperfections can be part of the charm.", "Пойте близко и тихо: неидеальность может быть частью обаяния."),
    arrangement: text("Keep the form short and let small details carry the changes.", "Держите форму короткой, а изменения доверьте мелким деталям."),
    soundDesign: text("Tape hiss, chorus and room noise make the sound personal.", "Шипение плёнки, хорус и шум комнаты делают звук личным."),
    mixingRisks: [
      text("A quiet, soft vocal can get lost on small speakers.", "Тихий мягкий вокал может потеряться на маленьких динамиках."),
      text("Too much lo-fi processing makes the mix muddy.", "Избыток лоу-фай обработки делает микс мутным."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Clairo", "Pretty Girl", 2017, [
        ["vocal", "How a soft, close vocal carries a simple song.", "Как тихий близкий вокал несёт простую песню."],
        ["texture", "How cheap-sounding keys create a personal mood.", "Как нарочито дешёвые клавиши создают личное настроение."],
      ]),
      referenceTrack("Mac DeMarco", "Chamber of Reflection", 2014, [
        ["sound-design", "How a wobbly synth and drum machine build a lonely space.", "Как плавающий синтезатор и драм-машина создают одинокое пространство."],
        ["arrangement", "How few parts are enough for a full song.", "Как немногих партий хватает на целую песню."],
      ]),
      referenceTrack("Beach House", "Space Song", 2015, [
        ["texture", "How slide guitar and organ wash into one dreamy layer.", "Как слайд-гитара и орган сливаются в один мечтательный слой."],
        ["dynamics", "How the song opens up gradually without a big drop.", "Как песня раскрывается постепенно, без большого дропа."],
      ]),
    ],
  },
};

export const lofiChill: CreativeDirection = {
  id: "lofi-chill",
  name: text("Lo-Fi, Chillhop & Downtempo", "Лоу-фай, чиллхоп и даунтемпо"),
  summary: text(
    "Relaxed repetition, soft rhythm and texture designed for extended unobtrusive listening.",
    "Спокойный повтор, мягкий ритм и фактура для долгого ненавязчивого прослушивания.",
  ),
  fitHint: text(
    "A good fit when the track should accompany work, study or rest.",
    "Подходит, когда трек должен сопровождать работу, учёбу или отдых.",
  ),
  subgenres: [
    subgenre("lofi-hip-hop", text("Lo-fi hip-hop", "Лоу-фай хип-хоп"), text("Dusty, swung beats with a calm sample loop.", "Пыльные раскачанные биты со спокойной сэмпл-петлёй."), ["mood:calm", "groove:swung", "instrument:samples"]),
    subgenre("chillhop", text("Chillhop", "Чиллхоп"), text("Jazzy keys and warm bass over a relaxed beat.", "Джазовые клавиши и тёплый бас поверх расслабленного бита."), ["mood:warm", "instrument:piano-keys", "instrument:live-bass"]),
    subgenre("downtempo", text("Downtempo", "Даунтемпо"), text("Slow, straight grooves with pads and a cinematic feel.", "Медленный ровный грув с пэдами и кинематографичным настроением."), ["energy:low", "groove:straight", "instrument:pads"]),
  ],
  signals: {
    moods: signalList("calm 3, warm 3, dreamy 2, melancholic 1"),
    energies: signalList("low 3"),
    grooves: signalList("swung 3, straight 2"),
    densities: signalList("sparse 3, balanced 2"),
    vocals: signalList("instrumental 3, chopped 1"),
    instruments: signalList("samples 3, piano-keys 2, electronic-drums 2, found-sound 2"),
    contexts: signalList("background 3, headphones 2, focused-listening 2"),
  },
  production: {
    tempo: { minBpm: 62, maxBpm: 96, feel: text("Slow and swaying, never pushing the listener.", "Медленно и с покачиванием, без давления на слушателя.") },
    groove: text("Swing the drums and avoid perfect timing.", "Раскачайте барабаны и избегайте идеального тайминга."),
    drums: text("Soft, filtered drums sit behind the music, not in front.", "Мягкие отфильтрованные барабаны стоят позади музыки, а не впереди."),
    bass: text("A warm, rounded bass follows the chords quietly.", "Тёплый округлый бас тихо идёт за аккордами."),
    harmony: text("Jazzy seventh chords in a short loop set the mood.", "Настроение задают джазовые септаккорды в короткой петле."),
    instruments: text("Keys, a sample and a little texture are enough.", "Хватит клавиш, сэмпла и немного фактуры."),
    vocal: text("Mostly instrumental; a short vocal chop can work as a motif.", "В основном инструментал; короткая нарезка голоса может стать мотивом."),
    arrangement: text("Loop-based with small changes; no big drops or surprises.", "Основа — петля с небольшими изменениями, без больших дропов и сюрпризов."),
    soundDesign: text("Vinyl crackle, tape wobble and low-pass filters give the texture.", "Фактуру дают треск винила, плавание плёнки и фильтр низких частот."),
    mixingRisks: [
      text("Heavy filtering removes clarity and presence.", "Сильная фильтрация убирает ясность и присутствие."),
      text("Noise layers can build up and mask the music.", "Шумовые слои накапливаются и маскируют музыку."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Nujabes", "Aruarian Dance", 2004, [
        ["rhythm", "How a swung beat and a jazz loop create a calm flow.", "Как раскачанный бит и джазовая петля создают спокойное течение."],
        ["texture", "How soft flute and keys blend with dusty drums.", "Как мягкая флейта и клавиши сливаются с пыльными барабанами."],
      ]),
      referenceTrack("Bonobo", "Kerala", 2016, [
        ["sound-design", "How a chopped vocal sample becomes a rhythmic hook.", "Как нарезанный вокальный сэмпл становится ритмичным хуком."],
        ["arrangement", "How layers build steadily without a sharp drop.", "Как слои нарастают постепенно, без резкого дропа."],
      ]),
      referenceTrack("Massive Attack", "Teardrop", 1998, [
        ["rhythm", "How a slow, heartbeat-like beat holds the whole track.", "Как медленный бит, похожий на сердцебиение, держит весь трек."],
        ["vocal", "How a floating vocal sits over a dark, sparse groove.", "Как парящий вокал лежит поверх мрачного редкого грува."],
      ]),
    ],
  },
};

export const ambientCinematic: CreativeDirection = {
  id: "ambient-cinematic",
  name: text("Ambient & Cinematic", "Эмбиент и кинематографичная музыка"),
  summary: text(
    "Space, timbral movement and development without a required leading beat.",
    "Пространство, движение тембра и развитие без обязательного ведущего бита.",
  ),
  fitHint: text(
    "A good fit when the track should create a world or support an image.",
    "Подходит, когда трек должен создать мир или поддержать изображение.",
  ),
  subgenres: [
    subgenre("ambient", text("Ambient", "Эмбиент"), text("Slow, beatless pads that change almost imperceptibly.", "Медленные пэды без бита, которые меняются почти незаметно."), ["groove:free", "energy:low", "instrument:pads"]),
    subgenre("cinematic-underscore", text("Cinematic underscore", "Киномузыка"), text("Strings and layers that build a story like a film score.", "Струнные и слои, которые строят историю, как саундтрек."), ["context:focused-listening", "instrument:strings", "density:dense"]),
    subgenre("dark-ambient", text("Dark ambient", "Дарк-эмбиент"), text("Low drones and found sounds with a sense of unease.", "Низкие дроны и найденные звуки с ощущением тревоги."), ["mood:dark", "mood:tense", "instrument:found-sound"]),
  ],
  signals: {
    moods: signalList("dreamy 3, calm 3, dark 2, tense 2"),
    energies: signalList("low 3, medium 1"),
    grooves: signalList("free 3, straight 1"),
    densities: signalList("sparse 3, dense 1"),
    vocals: signalList("instrumental 3, choir 2, spoken 1"),
    instruments: signalList("pads 3, strings 3, found-sound 3, piano-keys 1"),
    contexts: signalList("focused-listening 3, background 3, headphones 2"),
  },
  production: {
    tempo: { minBpm: 40, maxBpm: 100, feel: text("Time is felt in phrases and swells, not in beats.", "Время ощущается во фразах и волнах, а не в долях.") },
    groove: text("Let movement come from slowly changing sounds rather than drums.", "Пусть движение рождают медленно меняющиеся звуки, а не барабаны."),
    drums: text("Use drums sparingly or not at all; a pulse can be a texture.", "Барабаны используйте скупо или вовсе обойдитесь без них: пульсом может быть фактура."),
    bass: text("Deep drones or sustained low notes give a floor to the space.", "Глубокие дроны или тянущиеся низкие ноты дают пространству опору."),
    harmony: text("Long, slowly shifting chords create tension and release.", "Длинные медленно смещающиеся аккорды создают напряжение и разрядку."),
    instruments: text("Pads, strings, piano and processed recordings build the world.", "Мир строят пэды, струнные, фортепиано и обработанные записи."),
    vocal: text("Voices work as texture: choirs, whispers or wordless lines.", "Голоса работают как фактура: хор, шёпот или пение без слов."),
    arrangement: text("Develop over minutes with swells, pauses and gradual changes.", "Развивайте трек минутами: волны, паузы и постепенные изменения."),
    soundDesign: text("Reverb, granular processing and automation shape the space.", "Пространство лепят реверберация, гранулярная обработка и автоматизация."),
    mixingRisks: [
      text("Too much reverb turns the mix into a wash without depth.", "Избыток реверберации превращает микс в кашу без глубины."),
      text("Low drones build up and overload the low end.", "Низкие дроны накапливаются и перегружают низ."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Brian Eno", "An Ending (Ascent)", 1983, [
        ["texture", "How a few sustained tones create a whole space.", "Как несколько тянущихся звуков создают целое пространство."],
        ["dynamics", "How slow swells replace beats as the sense of time.", "Как медленные волны заменяют доли в ощущении времени."],
      ]),
      referenceTrack("Hans Zimmer", "Time", 2010, [
        ["arrangement", "How one simple motif grows by adding layers.", "Как один простой мотив растёт за счёт новых слоёв."],
        ["dynamics", "How the climb to the peak is paced over minutes.", "Как подъём к кульминации растянут на минуты."],
      ]),
      referenceTrack("Max Richter", "On the Nature of Daylight", 2004, [
        ["texture", "How layered strings carry deep emotion without a beat.", "Как слои струнных несут глубокую эмоцию без бита."],
        ["low-end", "How low strings give the piece weight and warmth.", "Как низкие струнные дают пьесе вес и тепло."],
      ]),
    ],
  },
};
