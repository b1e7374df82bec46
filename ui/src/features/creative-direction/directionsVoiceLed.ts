// Catalog rows of the voice-led directions: hip-hop, trap and drill, pop, R&B and soul.
import { referenceTrack, signalList, subgenre, text } from "./catalogBuilders";
import type { CreativeDirection } from "./catalogTypes";

export const hipHop: CreativeDirection = {
  id: "hip-hop",
  name: text("Hip-Hop & Rap", "Хип-хоп и рэп"),
  summary: text(
    "Rhythm, flow and sample character matter more than a dense arrangement.",
    "Ритм, флоу и характер сэмпла важнее плотной аранжировки.",
  ),
  fitHint: text(
    "A good fit when the words and the pocket of the beat carry the track.",
    "Подходит, когда трек держится на словах и на том, как сидит бит.",
  ),
  subgenres: [
    subgenre("boom-bap", text("Boom bap", "Бум-бэп"), text("Punchy swung drums under a chopped sample loop.", "Плотные раскачанные барабаны под нарезанной сэмпл-петлёй."), ["groove:swung", "instrument:samples", "vocal:rap"]),
    subgenre("jazz-rap", text("Jazz rap", "Джаз-рэп"), text("Warm keys and upright bass lines around a relaxed flow.", "Тёплые клавиши и контрабас вокруг расслабленной читки."), ["mood:warm", "instrument:piano-keys", "instrument:live-bass"]),
    subgenre("alternative-rap", text("Alternative rap", "Альтернативный рэп"), text("Odd sounds and broken rhythms that bend the usual form.", "Необычные звуки и ломаный ритм, которые гнут привычную форму."), ["mood:playful", "groove:broken", "instrument:found-sound"]),
  ],
  signals: {
    moods: signalList("warm 3, dark 2, playful 1"),
    energies: signalList("medium 3, low 1"),
    grooves: signalList("swung 3, straight 2"),
    densities: signalList("balanced 3, sparse 2"),
    vocals: signalList("rap 3, spoken 2, instrumental 1"),
    instruments: signalList("samples 3, electronic-drums 3, live-bass 1"),
    contexts: signalList("headphones 3, focused-listening 3, live 1"),
  },
  production: {
    tempo: { minBpm: 72, maxBpm: 104, feel: text("Often feels unhurried even with active hats.", "Часто звучит неторопливо даже с активными хэтами.") },
    groove: text("Keep a little human looseness and leave room for the flow.", "Оставьте немного живой неровности и место для флоу."),
    drums: text("Build a clear kick/snare relationship and introduce variations selectively.", "Выстройте ясную связку бочки и малого, а вариации добавляйте точечно."),
    bass: text("Let the bass answer the kick rhythm instead of filling every pause.", "Пусть бас отвечает ритму бочки, а не заполняет каждую паузу."),
    harmony: text("One strong loop or short progression is usually more useful than frequent changes.", "Одна сильная петля или короткая последовательность обычно полезнее частых смен."),
    instruments: text("A sample, keys, short horn phrases or guitar can become the identifying layer.", "Узнаваемым слоем может стать сэмпл, клавиши, короткие духовые фразы или гитара."),
    vocal: text("Keep the center range open and design pauses around breath and emphasis.", "Держите середину свободной и стройте паузы вокруг дыхания и акцентов."),
    arrangement: text("Work in 4–8 bar blocks and change one noticeable element at a time.", "Работайте блоками по 4–8 тактов и меняйте по одному заметному элементу."),
    soundDesign: text("Choose one coherent degree of grit: clean, vinyl-like or deliberately digital.", "Выберите одну степень грязи: чисто, как с винила или нарочито цифрово."),
    mixingRisks: [
      text("Too many melodic layers compete with the lyrics.", "Слишком много мелодических слоёв спорят с текстом."),
      text("Over-quantization removes the groove's character.", "Жёсткая квантизация убивает характер грува."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("A Tribe Called Quest", "Can I Kick It?", 1990, [
        ["rhythm", "How swing connects drums, bass and relaxed delivery.", "Как свинг связывает барабаны, бас и расслабленную подачу."],
        ["vocal", "How trading verses keeps a simple loop interesting.", "Как обмен куплетами держит интерес к простой петле."],
      ]),
      referenceTrack("Nas", "N.Y. State of Mind", 1994, [
        ["texture", "How a dark sample and dusty drums set the scene before the first word.", "Как мрачный сэмпл и пыльные барабаны создают сцену ещё до первого слова."],
        ["vocal", "How a dense, steady flow sits in front of a sparse beat.", "Как плотная ровная читка стоит перед разреженным битом."],
      ]),
      referenceTrack("Kendrick Lamar", "Alright", 2015, [
        ["arrangement", "How live jazz colours enter and leave around the verses.", "Как живые джазовые краски входят и уходят вокруг куплетов."],
        ["low-end", "How the bass and kick stay tight while the top stays loose.", "Как бас и бочка держатся собранно, пока верх звучит свободно."],
      ]),
    ],
  },
};

export const trapDrill: CreativeDirection = {
  id: "trap-drill",
  name: text("Trap & Drill", "Трэп и дрилл"),
  summary: text(
    "A contrast of sparse space, detailed hats and expressive sub bass.",
    "Контраст пустого пространства, детальных хэтов и выразительного саба.",
  ),
  fitHint: text(
    "A good fit when weight, tension and a striking vocal attitude matter most.",
    "Подходит, когда важнее всего вес, напряжение и яркая вокальная подача.",
  ),
  subgenres: [
    subgenre("modern-trap", text("Modern trap", "Современный трэп"), text("Half-time drums, rolling hats and a long 808 under a rap lead.", "Халфтайм, катящиеся хэты и длинная 808 под рэп-партией."), ["groove:half-time", "instrument:808", "vocal:rap"]),
    subgenre("drill", text("Drill", "Дрилл"), text("Sliding 808s and off-grid snares with a cold, threatening tone.", "Скользящие 808 и смещённые малые с холодным угрожающим тоном."), ["mood:dark", "groove:broken", "instrument:808"]),
    subgenre("melodic-trap", text("Melodic trap", "Мелодичный трэп"), text("Sung, auto-tuned hooks over sad synth chords.", "Спетые хуки с автотюном поверх грустных синт-аккордов."), ["mood:melancholic", "vocal:melodic", "instrument:synths"]),
  ],
  signals: {
    moods: signalList("dark 3, tense 3, aggressive 2, melancholic 1"),
    energies: signalList("high 3, medium 2"),
    grooves: signalList("half-time 3, syncopated 3, broken 2"),
    densities: signalList("sparse 3, balanced 2"),
    vocals: signalList("rap 3, melodic 2, chopped 1"),
    instruments: signalList("808 3, electronic-drums 3, synths 2"),
    contexts: signalList("short-video 2, headphones 2, live 2, club 1"),
  },
  production: {
    tempo: { minBpm: 128, maxBpm: 152, feel: text("Counted fast but felt in half time.", "Темп быстрый, но ощущается вдвое медленнее.") },
    groove: text("Let the hats carry the detail while kick and snare stay few and heavy.", "Пусть детали несут хэты, а бочки и малого будет мало, но они тяжёлые."),
    drums: text("Program hat rolls and triplets as phrases, not as constant decoration.", "Программируйте рассыпки и триоли хэтов как фразы, а не как постоянный декор."),
    bass: text("Tune the 808 to the key and decide where it glides and where it stops.", "Настройте 808 в тональность и решите, где она скользит, а где обрывается."),
    harmony: text("A short minor loop with one unusual note is often enough.", "Часто хватает короткой минорной петли с одной необычной нотой."),
    instruments: text("A bell, choir, piano or dark pad can define the beat in a few notes.", "Колокольчик, хор, пиано или мрачный пэд могут задать бит в нескольких нотах."),
    vocal: text("Leave the midrange for the voice and use ad-libs to fill gaps, not bars.", "Оставьте середину голосу, а эдлибы пусть заполняют паузы, а не такты."),
    arrangement: text("Drop elements out before the hook so the 808 lands with full weight.", "Убирайте элементы перед хуком, чтобы 808 вошла со всем весом."),
    soundDesign: text("Keep the palette small and make every sound very clear in its range.", "Держите палитру маленькой, а каждый звук предельно чистым в своём диапазоне."),
    mixingRisks: [
      text("Kick and 808 fight for the same low frequencies.", "Бочка и 808 спорят за одни и те же низы."),
      text("A clipped 808 can disappear on small speakers.", "Перегруженная 808 может пропасть на маленьких динамиках."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Migos", "Bad and Boujee", 2016, [
        ["rhythm", "How triplet flows lock into the hat pattern.", "Как триольная читка сцепляется с рисунком хэтов."],
        ["low-end", "How the 808 carries both bass line and kick weight.", "Как 808 несёт и басовую линию, и вес бочки."],
      ]),
      referenceTrack("Future", "Mask Off", 2017, [
        ["texture", "How one flute loop gives the whole beat its identity.", "Как одна петля флейты задаёт биту весь характер."],
        ["arrangement", "How little changes between sections and still keeps tension.", "Как мало меняется между частями и всё равно держится напряжение."],
      ]),
      referenceTrack("Pop Smoke", "Dior", 2019, [
        ["low-end", "How sliding 808s become the lead melody.", "Как скользящие 808 становятся главной мелодией."],
        ["vocal", "How a rough, low voice sits on top of a heavy beat.", "Как грубый низкий голос ложится поверх тяжёлого бита."],
      ]),
    ],
  },
};

export const pop: CreativeDirection = {
  id: "pop",
  name: text("Pop", "Поп"),
  summary: text(
    "A memorable hook, clear form and fast access to the track's main emotion.",
    "Запоминающийся хук, ясная форма и быстрый доступ к главной эмоции трека.",
  ),
  fitHint: text(
    "A good fit when one melody should stick after the first listen.",
    "Подходит, когда одна мелодия должна запомниться с первого раза.",
  ),
  subgenres: [
    subgenre("synth-pop", text("Synth-pop", "Синти-поп"), text("Bright synth leads and straight drum machines around the hook.", "Яркие синт-лиды и ровные драм-машины вокруг хука."), ["mood:uplifting", "groove:straight", "instrument:synths"]),
    subgenre("dance-pop", text("Dance-pop", "Дэнс-поп"), text("A four-on-the-floor pulse made for the dance floor and radio alike.", "Прямая бочка, которая подходит и танцполу, и радио."), ["energy:high", "groove:four-on-floor", "context:club"]),
    subgenre("acoustic-pop", text("Acoustic pop", "Акустический поп"), text("Guitar and voice up front, with warmth over polish.", "Гитара и голос впереди, тепло важнее глянца."), ["mood:warm", "instrument:guitars", "vocal:melodic"]),
  ],
  signals: {
    moods: signalList("uplifting 3, playful 2, melancholic 2, warm 1"),
    energies: signalList("medium 3, high 2"),
    grooves: signalList("straight 3, four-on-floor 2, syncopated 1"),
    densities: signalList("balanced 3, dense 1"),
    vocals: signalList("melodic 3, chopped 1"),
    instruments: signalList("synths 3, piano-keys 2, guitars 2, electronic-drums 2"),
    contexts: signalList("short-video 3, headphones 2, live 2"),
  },
  production: {
    tempo: { minBpm: 88, maxBpm: 128, feel: text("Steady and easy to move to, never rushed.", "Ровно и удобно для движения, без спешки.") },
    groove: text("Keep the groove simple enough that the melody is always the first thing heard.", "Грув должен быть настолько простым, чтобы мелодия всегда слышалась первой."),
    drums: text("Use a clean backbeat and change the drum pattern mainly between sections.", "Используйте чистый бэкбит и меняйте рисунок барабанов в основном между частями."),
    bass: text("Let the bass support the chord roots and push the chorus forward.", "Пусть бас держит основы аккордов и толкает припев вперёд."),
    harmony: text("Four familiar chords with a strong top line usually beat clever changes.", "Четыре знакомых аккорда с сильной мелодией обычно лучше хитрых смен."),
    instruments: text("Give the hook one signature sound that returns every chorus.", "Дайте хуку один фирменный звук, который возвращается в каждом припеве."),
    vocal: text("The lead vocal sits on top, with doubles and harmonies saved for the chorus.", "Ведущий вокал стоит сверху, а дабл и подпевки приберегите для припева."),
    arrangement: text("Reach the hook quickly and make each chorus a little bigger than the last.", "Доберитесь до хука быстро и делайте каждый припев чуть больше прошлого."),
    soundDesign: text("Aim for bright, polished sounds that translate well on phones.", "Стремитесь к ярким, отполированным звукам, которые хорошо звучат на телефоне."),
    mixingRisks: [
      text("Busy arrangements bury the lead vocal.", "Плотная аранжировка прячет ведущий вокал."),
      text("Too much brightness tires the ear on repeat listens.", "Избыток яркости утомляет при повторном прослушивании."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("Dua Lipa", "Levitating", 2020, [
        ["low-end", "How a busy disco bass line keeps the verse moving.", "Как подвижная диско-басовая линия ведёт куплет."],
        ["vocal", "How the hook is stated early and repeated with small changes.", "Как хук звучит рано и повторяется с небольшими изменениями."],
      ]),
      referenceTrack("The Weeknd", "Blinding Lights", 2019, [
        ["sound-design", "How one bright synth riff becomes the track's signature.", "Как один яркий синт-рифф становится подписью трека."],
        ["rhythm", "How a straight, fast drum machine gives constant forward motion.", "Как ровная быстрая драм-машина даёт постоянное движение вперёд."],
      ]),
      referenceTrack("Taylor Swift", "Shake It Off", 2014, [
        ["arrangement", "How a short form gets to the chorus fast and keeps it central.", "Как короткая форма быстро выходит на припев и держит его в центре."],
        ["dynamics", "How the spoken bridge lowers energy before the final chorus.", "Как разговорный бридж снижает энергию перед последним припевом."],
      ]),
    ],
  },
};

export const rnbSoul: CreativeDirection = {
  id: "rnb-soul",
  name: text("R&B & Soul", "R&B и соул"),
  summary: text(
    "Expressive vocals, harmonic color and a deep rhythmic pocket.",
    "Выразительный вокал, гармонические краски и глубокий ритмический карман.",
  ),
  fitHint: text(
    "A good fit when the voice and rich chords should feel close and sensual.",
    "Подходит, когда голос и богатые аккорды должны звучать близко и чувственно.",
  ),
  subgenres: [
    subgenre("contemporary-rnb", text("Contemporary R&B", "Современный R&B"), text("Minimal modern beats, synth bass and a close, airy vocal.", "Минималистичные современные биты, синт-бас и близкий воздушный вокал."), ["mood:intimate", "density:sparse", "instrument:synth-bass"]),
    subgenre("neo-soul", text("Neo-soul", "Неосоул"), text("Live-played, behind-the-beat grooves with jazzy chords.", "Живой грув с запаздыванием и джазовые аккорды."), ["mood:warm", "groove:swung", "instrument:live-bass"]),
    subgenre("alternative-rnb", text("Alternative R&B", "Альтернативный R&B"), text("Hazy textures and unusual sounds around a floating vocal.", "Туманные фактуры и необычные звуки вокруг парящего вокала."), ["mood:dreamy", "instrument:found-sound", "context:headphones"]),
  ],
  signals: {
    moods: signalList("intimate 3, warm 3, melancholic 2, dreamy 2"),
    energies: signalList("low 3, medium 2"),
    grooves: signalList("swung 3, syncopated 2, half-time 1"),
    densities: signalList("sparse 3, balanced 2"),
    vocals: signalList("melodic 3, choir 1"),
    instruments: signalList("piano-keys 3, live-bass 2, synth-bass 2, pads 2"),
    contexts: signalList("headphones 3, focused-listening 3, background 1"),
  },
  production: {
    tempo: { minBpm: 64, maxBpm: 108, feel: text("Slow enough to let every note breathe.", "Достаточно медленно, чтобы каждая нота дышала.") },
    groove: text("Sit the drums slightly behind the beat to create a deep pocket.", "Сдвиньте барабаны чуть позже доли, чтобы получился глубокий карман."),
    drums: text("Soft kicks, rim shots and gentle hats leave space for the voice.", "Мягкие бочки, римшоты и аккуратные хэты оставляют место голосу."),
    bass: text("Play melodic bass lines that move between chord tones.", "Играйте мелодичный бас, который ходит между звуками аккорда."),
    harmony: text("Extended chords such as sevenths and ninths give the colour of the style.", "Расширенные аккорды, септаккорды и ноны, дают стилю его краску."),
    instruments: text("Electric piano, soft pads and a warm bass carry most of the track.", "Большую часть трека несут электропиано, мягкие пэды и тёплый бас."),
    vocal: text("Record close and leave room for runs, harmonies and breaths.", "Пишите голос близко и оставляйте место для распевов, гармоний и дыхания."),
    arrangement: text("Build intensity through vocal layers rather than more instruments.", "Наращивайте напряжение слоями голоса, а не новыми инструментами."),
    soundDesign: text("Keep sounds smooth and rounded; avoid harsh highs.", "Держите звуки гладкими и округлыми, без резких верхов."),
    mixingRisks: [
      text("Dense chords in the low mids muddy the voice.", "Плотные аккорды в нижней середине замутняют голос."),
      text("Heavy vocal tuning removes the expression the style depends on.", "Жёсткая коррекция вокала убирает выразительность, на которой держится стиль."),
    ],
  },
  referenceCuration: {
    status: "ready",
    tracks: [
      referenceTrack("D'Angelo", "Untitled (How Does It Feel)", 2000, [
        ["rhythm", "How a lazy, behind-the-beat pocket creates tension and release.", "Как ленивый карман с запаздыванием создаёт напряжение и разрядку."],
        ["vocal", "How stacked falsetto layers grow the song without new instruments.", "Как слои фальцета растят песню без новых инструментов."],
      ]),
      referenceTrack("Frank Ocean", "Thinkin Bout You", 2012, [
        ["texture", "How soft strings and synths surround a fragile vocal.", "Как мягкие струнные и синтезаторы окружают хрупкий голос."],
        ["dynamics", "How the falsetto chorus lifts a very quiet verse.", "Как припев фальцетом поднимает очень тихий куплет."],
      ]),
      referenceTrack("Erykah Badu", "On & On", 1997, [
        ["low-end", "How a round live bass line anchors a loose groove.", "Как округлый живой бас держит свободный грув."],
        ["arrangement", "How few elements keep the song open for the voice.", "Как малое число элементов оставляет песню открытой для голоса."],
      ]),
    ],
  },
};
