// Catalog rows of the club directions: house, techno, drum and bass, UK garage and bass music.
import { referenceTrack, signalList, subgenre, text } from "./catalogBuilders";
import type { CreativeDirection } from "./catalogTypes";

export const house: CreativeDirection = {
  id: "house",
  name: text("House", "Хаус"),
  summary: text(
    "A steady club pulse, repeatable groove and gradual layer changes.",
    "Ровный клубный пульс, повторяющийся грув и постепенная смена слоёв.",
  ),
  fitHint: text(
    "A good fit when the track should make people move for a long time without tiring.",
    "Подходит, когда трек должен долго держать людей в движении и не утомлять.",
  ),
  subgenres: [
    subgenre("deep-house", text("Deep house", "Дип-хаус"), text("Warm chords and a rounded synth bass at a relaxed club tempo.", "Тёплые аккорды и округлый синт-бас в спокойном клубном темпе."), ["mood:warm", "energy:medium", "instrument:synth-bass"]),
    subgenre("tech-house", text("Tech house", "Тек-хаус"), text("Stripped, percussive loops with a tight bass groove.", "Сухие перкуссионные петли с собранным басовым грувом."), ["groove:four-on-floor", "density:sparse", "context:club"]),
    subgenre("afro-house", text("Afro house", "Афро-хаус"), text("Layered, syncopated percussion with a bright, uplifting feel.", "Многослойная синкопированная перкуссия с ярким жизнеутверждающим настроением."), ["mood:uplifting", "groove:syncopated", "instrument:electronic-drums"]),
  ],
  signals: {
    moods: signalList("uplifting 3, warm 2, playful 2, dreamy 1"),
    energies: signalList("medium 3, high 2"),
    grooves: signalList("four-on-floor 3, syncopated 2"),
    densities: signalList("balanced 3, sparse 1"),
    vocals: signalList("chopped 2, melodic 2, instrumental 2"),
    instruments: signalList("electronic-drums 3, synth-bass 3, synths 2, samples 1"),
    contexts: signalList("club 3, live 2, background 1"),
  },
  production: {
    tempo: { minBpm: 118, maxBpm: 128, feel: text("A steady walk that invites the body to keep going.", "Ровный шаг, который зовёт тело продолжать движение.") },
    groove: text("Swing the hats and percussion a little against the straight kick.", "Слегка раскачайте хэты и перкуссию относительно ровной бочки."),
    drums: text("Kick on every beat, claps on two and four, open hats on the off-beats.", "Бочка на каждую долю, хлопки на вторую и четвёртую, открытые хэты в слабые доли."),
    bass: text("Keep the bass between the kicks so both stay clear.", "Держите бас между ударами бочки, чтобы оба звучали чисто."),
    harmony: text("A repeated two- or four-chord stab can run the whole track.", "Повторяющиеся два-четыре аккорда стабами могут держать весь трек."),
    instruments: text("Chords, a vocal chop and one lead sound are usually enough.", "Обычно хватает аккордов, нарезки вокала и одного лидирующего звука."),
    vocal: text("Short vocal phrases repeat like an instrument rather than tell a story.", "Короткие вокальные фразы повторяются как инструмент, а не рассказывают историю."),
    arrangement: text("Change a layer every 8 or 16 bars and build DJ-friendly intro and outro.", "Меняйте слой каждые 8 или 16 тактов и сделайте удобные для диджея вход и выход."),
    soundDesign: text("Filter sweeps and gentle automation keep long loops alive.", "Проходы фильтром и мягкая автоматизация оживляют длинные петли."),
    mixingRisks: [
      text("A bass that overlaps the kick makes the groove feel soft.", "Бас, который перекрывает бочку, делает грув ватным."),
      text("Too little variation makes a long track feel static.", "Слишком мало изменений делает длинный трек статичным."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Frankie Knuckles", "Your Love", 1987, [
        ["texture", "How a simple synth arpeggio hypnotises over a steady kick.", "Как простое синт-арпеджио гипнотизирует поверх ровной бочки."],
        ["arrangement", "How the vocal enters late and changes the mood of the loop.", "Как вокал вступает поздно и меняет настроение петли."],
      ]),
      referenceTrack("Daft Punk", "Around the World", 1997, [
        ["low-end", "How a melodic bass line drives the groove on its own.", "Как мелодичный бас сам ведёт грув."],
        ["arrangement", "How layers enter and leave around one repeated phrase.", "Как слои входят и уходят вокруг одной повторяющейся фразы."],
      ]),
      referenceTrack("Fisher", "Losing It", 2018, [
        ["dynamics", "How a long build and a sudden drop work on a big system.", "Как долгий разгон и резкий дроп работают на большой системе."],
        ["rhythm", "How a sparse, percussive groove leaves room for the bass.", "Как сухой перкуссионный грув оставляет место басу."],
      ]),
    ],
  },
};

export const techno: CreativeDirection = {
  id: "techno",
  name: text("Techno", "Техно"),
  summary: text(
    "A hypnotic cycle, timbral evolution and controlled rhythmic pressure.",
    "Гипнотический цикл, эволюция тембра и управляемое ритмическое давление.",
  ),
  fitHint: text(
    "A good fit when repetition and slow sound changes should create a trance.",
    "Подходит, когда повтор и медленное изменение звука должны вводить в транс.",
  ),
  subgenres: [
    subgenre("hypnotic-techno", text("Hypnotic techno", "Гипнотическое техно"), text("Dark, rolling loops that change almost unnoticed.", "Мрачные катящиеся петли, которые меняются почти незаметно."), ["mood:dark", "groove:four-on-floor", "context:club"]),
    subgenre("melodic-techno", text("Melodic techno", "Мелодичное техно"), text("Emotional synth lines and wide pads over a driving beat.", "Эмоциональные синт-линии и широкие пэды поверх напористого бита."), ["mood:dreamy", "instrument:synths", "density:dense"]),
    subgenre("industrial-techno", text("Industrial techno", "Индастриал-техно"), text("Distorted drums and metallic noise at full pressure.", "Перегруженные барабаны и металлический шум на полном давлении."), ["mood:aggressive", "energy:high", "instrument:found-sound"]),
  ],
  signals: {
    moods: signalList("dark 3, tense 3, aggressive 2, dreamy 1"),
    energies: signalList("high 3, medium 2"),
    grooves: signalList("four-on-floor 3, straight 2"),
    densities: signalList("dense 3, balanced 2"),
    vocals: signalList("instrumental 3, spoken 1, chopped 1"),
    instruments: signalList("electronic-drums 3, synths 3, found-sound 2, synth-bass 2"),
    contexts: signalList("club 3, live 2, headphones 1"),
  },
  production: {
    tempo: { minBpm: 124, maxBpm: 140, feel: text("Relentless and even, like a machine that never tires.", "Неумолимо и ровно, как машина, которая не устаёт.") },
    groove: text("Let small accents in the percussion create the swing, not the kick.", "Пусть раскачку создают мелкие акценты перкуссии, а не бочка."),
    drums: text("A heavy, tuned kick with a rumble tail is the centre of the track.", "Центр трека — тяжёлая настроенная бочка с гудящим хвостом."),
    bass: text("Keep the bass short or merge it with the kick rumble.", "Делайте бас коротким или сливайте его с гулом бочки."),
    harmony: text("One or two notes are enough; tension comes from timbre, not chords.", "Хватит одной-двух нот: напряжение рождает тембр, а не аккорды."),
    instruments: text("A single evolving synth and textured percussion carry the track.", "Трек держат один развивающийся синтезатор и фактурная перкуссия."),
    vocal: text("Use voices rarely, as short spoken phrases or processed textures.", "Голос используйте редко: короткие фразы или обработанные фактуры."),
    arrangement: text("Evolve slowly over long sections with small, constant changes.", "Развивайте трек медленно, длинными частями с мелкими постоянными изменениями."),
    soundDesign: text("Automate filters, distortion and delay sends to keep loops moving.", "Автоматизируйте фильтры, перегруз и посылы на дилей, чтобы петли двигались."),
    mixingRisks: [
      text("Kick rumble and bass can swamp the low end on big systems.", "Гул бочки и бас могут затопить низ на больших системах."),
      text("Dense mid-range noise makes the track tiring at high volume.", "Плотный шум в середине утомляет на большой громкости."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Jeff Mills", "The Bells", 1997, [
        ["rhythm", "How fast, looping percussion creates hypnotic pressure.", "Как быстрая зацикленная перкуссия создаёт гипнотическое давление."],
        ["sound-design", "How one bell pattern mutates without new elements.", "Как один колокольный рисунок мутирует без новых элементов."],
      ]),
      referenceTrack("Laurent Garnier", "The Man with the Red Face", 2000, [
        ["arrangement", "How a live saxophone line builds a long arc over a steady beat.", "Как живая партия саксофона строит длинную арку над ровным битом."],
        ["dynamics", "How the track rises slowly to its peak.", "Как трек медленно поднимается к кульминации."],
      ]),
      referenceTrack("Stephan Bodzin", "Powers of Ten", 2015, [
        ["texture", "How melodic synth lines sit inside a dark, driving groove.", "Как мелодичные синт-линии живут внутри мрачного напористого грува."],
        ["low-end", "How kick and bass share the low end without masking each other.", "Как бочка и бас делят низ и не маскируют друг друга."],
      ]),
    ],
  },
};

export const drumBass: CreativeDirection = {
  id: "drum-bass",
  name: text("Drum & Bass & Jungle", "Драм-н-бейс и джангл"),
  summary: text(
    "High speed, broken drums and bass as an independent character.",
    "Высокая скорость, ломаные барабаны и бас как самостоятельный персонаж.",
  ),
  fitHint: text(
    "A good fit when the track needs speed and energy but also room for atmosphere.",
    "Подходит, когда треку нужны скорость и энергия, но и место для атмосферы.",
  ),
  subgenres: [
    subgenre("liquid-dnb", text("Liquid DnB", "Ликвид"), text("Smooth pads, soulful vocals and rolling breaks.", "Мягкие пэды, душевный вокал и катящиеся брейки."), ["mood:dreamy", "vocal:melodic", "instrument:pads"]),
    subgenre("dancefloor-dnb", text("Dancefloor DnB", "Танцпольный драм"), text("Big basslines and huge drops made for the club.", "Мощные басовые линии и огромные дропы для клуба."), ["energy:high", "context:club", "instrument:synth-bass"]),
    subgenre("jungle", text("Jungle", "Джангл"), text("Chopped breakbeats and deep sub bass with a raw edge.", "Нарезанные брейкбиты и глубокий саб с сырым краем."), ["groove:broken", "instrument:samples", "energy:high"]),
  ],
  signals: {
    moods: signalList("uplifting 2, aggressive 2, tense 2, dreamy 1"),
    energies: signalList("high 3"),
    grooves: signalList("broken 3, syncopated 3, straight 1"),
    densities: signalList("dense 3, balanced 2"),
    vocals: signalList("instrumental 2, chopped 2, melodic 1"),
    instruments: signalList("electronic-drums 3, samples 3, synth-bass 3, pads 1"),
    contexts: signalList("club 3, live 3, headphones 1"),
  },
  production: {
    tempo: { minBpm: 160, maxBpm: 178, feel: text("Fast drums over a bass that can feel twice as slow.", "Быстрые барабаны над басом, который может звучать вдвое медленнее.") },
    groove: text("Build the groove from the two-step kick and snare, then add ghost notes.", "Стройте грув от двухшаговой бочки и малого, затем добавляйте призрачные ноты."),
    drums: text("Layer a chopped break with clean modern hits for punch and character.", "Сложите нарезанный брейк с чистыми современными ударами ради панча и характера."),
    bass: text("Give the bass its own rhythm and movement; it is a second lead.", "Дайте басу свой ритм и движение: это второй лидер."),
    harmony: text("Simple minor progressions or pads give the speed an emotional frame.", "Простые минорные последовательности или пэды дают скорости эмоциональную рамку."),
    instruments: text("Breaks, bass and one atmosphere layer form the core.", "Ядро составляют брейки, бас и один атмосферный слой."),
    vocal: text("Short hooks or long airy lines work; keep them away from the bass range.", "Работают короткие хуки или длинные воздушные линии, подальше от баса."),
    arrangement: text("Use a long intro for mixing, a clear drop and a second, varied drop.", "Сделайте длинное интро для сведения, ясный дроп и второй, изменённый дроп."),
    soundDesign: text("Resample and process the bass to keep it moving through the drop.", "Ресэмплируйте и обрабатывайте бас, чтобы он двигался на протяжении дропа."),
    mixingRisks: [
      text("Fast drums and busy bass collide in the low mids.", "Быстрые барабаны и подвижный бас сталкиваются в нижней середине."),
      text("Too many drum layers blur the transient punch.", "Слишком много слоёв барабанов размывает атаку."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Goldie", "Inner City Life", 1994, [
        ["texture", "How pads and strings add emotion to fast breakbeats.", "Как пэды и струнные добавляют эмоции быстрым брейкбитам."],
        ["vocal", "How a soul vocal floats above the rhythm.", "Как соул-вокал парит над ритмом."],
      ]),
      referenceTrack("Roni Size & Reprazent", "Brown Paper Bag", 1997, [
        ["low-end", "How a live double bass drives a fast electronic beat.", "Как живой контрабас ведёт быстрый электронный бит."],
        ["rhythm", "How broken drums leave space for the bass line.", "Как ломаные барабаны оставляют место басовой линии."],
      ]),
      referenceTrack("Pendulum", "Watercolour", 2010, [
        ["dynamics", "How the build and drop are made for a big stage.", "Как разгон и дроп сделаны для большой сцены."],
        ["sound-design", "How the bass and synths are layered into one wall.", "Как бас и синтезаторы сложены в одну стену."],
      ]),
    ],
  },
};

export const garageBass: CreativeDirection = {
  id: "garage-bass",
  name: text("UK Garage & Bass Music", "UK garage и басовая музыка"),
  summary: text(
    "Syncopated club groove, space between hits and elastic low end.",
    "Синкопированный клубный грув, пространство между ударами и упругий низ.",
  ),
  fitHint: text(
    "A good fit when the groove should bounce and the low end should surprise.",
    "Подходит, когда грув должен пружинить, а низ — удивлять.",
  ),
  subgenres: [
    subgenre("uk-garage", text("UK garage", "UK garage"), text("Shuffled beats and chopped, pitched vocals for the club.", "Раскачанные биты и нарезанный, сдвинутый по высоте вокал для клуба."), ["groove:swung", "vocal:chopped", "context:club"]),
    subgenre("two-step", text("2-step", "2-step"), text("A skipping beat that leaves out the second kick of the bar.", "Прыгающий бит, в котором пропущена вторая бочка такта."), ["groove:broken", "density:sparse", "instrument:electronic-drums"]),
    subgenre("dubstep", text("Dubstep", "Дабстеп"), text("Heavy half-time drums and a dark, wobbling sub.", "Тяжёлые халфтайм-барабаны и мрачный качающийся саб."), ["groove:half-time", "instrument:synth-bass", "mood:dark"]),
  ],
  signals: {
    moods: signalList("dark 2, playful 2, tense 2, warm 1"),
    energies: signalList("medium 3, high 2"),
    grooves: signalList("syncopated 3, broken 3, swung 2, half-time 1"),
    densities: signalList("sparse 3, balanced 2"),
    vocals: signalList("chopped 3, instrumental 2, melodic 1"),
    instruments: signalList("synth-bass 3, electronic-drums 3, samples 2, found-sound 1"),
    contexts: signalList("club 3, headphones 2, live 2"),
  },
  production: {
    tempo: { minBpm: 128, maxBpm: 142, feel: text("Bouncy and skipping rather than straight and driving.", "Пружинисто и вприпрыжку, а не ровно и напористо."),
    },
    groove: text("Shuffle the hats and offset the kicks to create the skip.", "Раскачайте хэты и сместите бочки, чтобы появилась прыгучесть."),
    drums: text("Crisp, short hits with lots of silence between them.", "Чёткие короткие удары с большим количеством тишины между ними."),
    bass: text("Let the sub bass move in short, bending phrases.", "Пусть саб движется короткими фразами с изгибом высоты."),
    harmony: text("Dark stabs or soulful chords work; keep them short.", "Работают мрачные стабы или душевные аккорды, но короткие."),
    instruments: text("A strong bass patch, chopped vocals and crisp drums are the core.", "Ядро — сильный бас, нарезанный вокал и чёткие барабаны."),
    vocal: text("Chop and re-pitch vocals into rhythmic hooks.", "Нарезайте вокал и меняйте его высоту, превращая в ритмичные хуки."),
    arrangement: text("Keep intros DJ-friendly and let the bass carry the main section.", "Делайте интро удобным для диджея, а главную часть отдайте басу."),
    soundDesign: text("Design the bass carefully; it is the main character.", "Тщательно продумайте бас: это главный герой."),
    mixingRisks: [
      text("Sub bass without mono control falls apart on club systems.", "Саб без контроля моно разваливается на клубных системах."),
      text("Over-processed vocal chops get harsh in the upper mids.", "Переобработанная нарезка вокала становится резкой в верхней середине."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Artful Dodger", "Re-Rewind", 1999, [
        ["rhythm", "How a shuffled two-step beat bounces under the vocal.", "Как раскачанный 2-step пружинит под вокалом."],
        ["vocal", "How a smooth vocal rides the syncopation.", "Как мягкий вокал едет по синкопам."],
      ]),
      referenceTrack("Burial", "Archangel", 2007, [
        ["texture", "How crackle and rain noise build a lonely atmosphere.", "Как треск и шум дождя создают одинокую атмосферу."],
        ["vocal", "How re-pitched vocal fragments become the melody.", "Как сдвинутые обрывки вокала становятся мелодией."],
      ]),
      referenceTrack("Skream", "Midnight Request Line", 2005, [
        ["low-end", "How a half-time sub line gives weight without clutter.", "Как халфтайм-саб даёт вес без нагромождения."],
        ["sound-design", "How a single synth riff sets a dark, playful tone.", "Как один синт-рифф задаёт мрачный и игривый тон."],
      ]),
    ],
  },
};
