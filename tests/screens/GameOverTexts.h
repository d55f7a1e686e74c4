/*
 * Holds the expected wording of the game-over screen as one table, a row per language. A reader
 * picks a row, joins the prefix of the mode, the emotion of the level and the suffix into the
 * sentence, and takes the bubble of the same level as it stands. The table is built on the first
 * call and then shared by reference.
 */
#pragma once
// What the game-over screen must say, per language: the sentence parts of both modes,
// the emotion names and the chat bubbles by level.
#include <array>
#include <string>
#include <vector>

namespace screenstest {

// Example in English, normal mode, level 5: "Restored watermelon's emotions to " + "Envy" + "."
// gives the full sentence. Spaces belong to the prefix, as Chinese and Japanese join the parts
// without one.
struct LanguageTexts {
    std::string code;
    std::string normalPrefix, hardPrefix, suffix;
    // The index is the level, 0 to 9, so the order of the texts matters. A row with fewer than ten
    // texts still compiles and leaves the last ones empty.
    std::array<std::string, 10> emotion, bubble;
};

// Inline lets several test files include this header and still share one table.
inline const std::vector<LanguageTexts>& Languages() {
    // Built once, on the first call. The returned reference stays valid until the program ends,
    // and const keeps one test from changing the texts for another.
    static const std::vector<LanguageTexts> all = {
        {"zh-Hans",
         "恢复西瓜的情感到", "恢复南瓜的情感到", "。",
         {"不安", "愤怒", "忍耐", "悠闲", "委屈", "羡慕", "悲伤", "超然", "喜悦", "爱"},
         {"唉，我好怕别人会笑话我头裂开了..",
          "看什么看？对头裂开的西瓜有意见啊？",
          "呼.. 我忍了..",
          "头裂开了又怎样～",
          "不是，我到底做错了什么，要这样顶着个裂开的脑袋活下去啊！",
          "好羡慕那些头没裂开的西瓜..",
          "我头都裂开了，我好难过..",
          "事已至此，再纠结头裂开的事又有什么用呢",
          "就算头裂开了，我还好端端地活着，真是太开心了！",
          "就算是你弄裂了我的头，我也爱你！"}},
        {"zh-Hant",
         "恢復西瓜的情感到", "恢復南瓜的情感到", "。",
         {"不安", "憤怒", "忍耐", "悠閒", "委屈", "羨慕", "悲傷", "超然", "喜悅", "愛"},
         {"唉，我好怕別人會笑話我頭裂開了..",
          "看什麼看？對頭裂開的西瓜有意見啊？",
          "呼.. 我忍了..",
          "頭裂開了又怎樣～",
          "不是，我到底做錯了什麼，要這樣頂著個裂開的腦袋活下去啊！",
          "好羨慕那些頭沒裂開的西瓜..",
          "我頭都裂開了，我好難過..",
          "事已至此，再糾結頭裂開的事又有什麼用呢",
          "就算頭裂開了，我還好端端地活著，真是太開心了！",
          "就算是你弄裂了我的頭，我也愛你！"}},
        {"en",
         "Restored watermelon's emotions to ", "Restored pumpkin's emotions to ", ".",
         {"Anxiety", "Anger", "Patience", "Relaxed", "Unfairness", "Envy", "Sadness", "Serenity", "Joy", "Love"},
         {"Oh man, I'm so worried people will make fun of my cracked head..",
          "Yeah, I'm cracked, got a problem with that?",
          "Sigh... I'll let it go...",
          "So what if my head's cracked?~",
          "Seriously, what did I do to deserve living with a cracked head like this?!",
          "I envy those watermelons with intact heads..",
          "I'm so sad about my cracked head..",
          "What's the point of dwelling on a head that's already cracked?",
          "Even though my head's cracked, I'm so happy to be alive and well!",
          "I love you, even if you cracked my head!"}},
        {"ja",
         "スイカの感情を", "カボチャの感情を", "まで回復しました。",
         {"不安", "怒り", "忍耐", "のんびり", "悔しい", "羨ましい", "悲しみ", "超然", "喜び", "愛"},
         {"頭が割れたってからかわれるんじゃないかと、すごく不安だよ…",
          "何見てんだよ？頭が割れたスイカに文句あんのか？",
          "はぁ…ここは我慢だ…",
          "頭が割れてたって、別にいいじゃん～",
          "ちょっと、私が何したっていうのさ！こんな頭が割れたままで生きなきゃいけないの？！",
          "頭が割れてないスイカたちが羨ましいなぁ…",
          "頭が割れちゃった自分が悲しすぎる…",
          "もう割れちゃった頭のことを、くよくよ考えたって仕方ない",
          "頭が割れちゃったけど、こうして元気に生きていられるなんて、本当に嬉しい！",
          "私の頭を割った君でも、愛してるよ！"}},
        {"ko",
         "수박의 감정을 ", "호박의 감정을 ", "까지 복구했습니다.",
         {"불안", "분노", "인내", "느긋", "억울", "부러움", "슬픔", "초연", "기쁨", "사랑"},
         {"누가 머리가 깨졌다고 놀릴까봐 너무 불안해..",
          "뭘봐? 머리 깨진 수박한테 불만 있어?",
          "후.. 내가 참는다..",
          "머리가 깨지면 뭐 어때~",
          "아니 내가 뭘 잘못했다고 이렇게 머리 깨진 채로 살아야 하는거야!",
          "머리 안깨진 수박들이 부럽다..",
          "머리가 깨진 내 처지가 너무 슬퍼..",
          "이미 깨진 머리를 아쉬워해서 무엇하리",
          "머리가 깨졌는데도 이렇게 멀쩡히 살아있을 수 있어서 너무 기뻐!",
          "내 머리를 깨트린 너라도 사랑해!"}},
    };
    return all;
}

}  // namespace screenstest
