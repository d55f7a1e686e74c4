#pragma once
// The game-over screen of a mode: how far the player brought back the watermelon's (or the
// pumpkin's) emotions. The highest level reached names the emotion and picks the face, the
// chat bubble and the lit level icons; the counter reads that level plus one out of 10.
// The sentence and the bubble are kept here in the five languages of the project's locale
// list, chosen by the position of the selected locale in that list.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class GameOverCanvas : public engine::BehaviourT<GameOverCanvas>, public IGameOverScreen {
public:
    using LevelTexts = std::array<std::string, 10>;

    engine::Ref<engine::Text> blockProgressText;
    engine::Ref<engine::GameObject> blocks;  // one icon child (with an image) per level
    engine::Ref<engine::Image> watermelonFace;
    engine::Ref<engine::Text> chatBubbleText;
    engine::Ref<engine::Text> recoveryCount;
    std::vector<std::shared_ptr<engine::Sprite>> watermelonFacese;  // by level
    engine::Ref<engine::GameObject> trueEndTeaser;

    // Called by the controller when the game is over, on the screen of the current mode.
    void ActiveGameOverScreen() override;

    // While shown, a change of language tells the same result in the new language.
    void OnEnable() override;
    void OnDisable() override;

private:
    int currentMaxLevel = 0;

    LevelTexts emotionText_zh_s{"不安", "愤怒", "忍耐", "悠闲", "委屈", "羡慕", "悲伤", "超然", "喜悦", "爱"};
    LevelTexts emotionText_zh_t{"不安", "憤怒", "忍耐", "悠閒", "委屈", "羨慕", "悲傷", "超然", "喜悅", "愛"};
    LevelTexts emotionText_en{"Anxiety", "Anger",   "Patience", "Relaxed", "Unfairness",
                              "Envy",    "Sadness", "Serenity", "Joy",     "Love"};
    LevelTexts emotionText_jp{"不安",     "怒り",   "忍耐", "のんびり", "悔しい",
                              "羨ましい", "悲しみ", "超然", "喜び",     "愛"};
    LevelTexts emotionText_ko{"불안", "분노", "인내", "느긋", "억울", "부러움", "슬픔", "초연", "기쁨", "사랑"};

    LevelTexts ChatBubbleText_ko{
        "누가 머리가 깨졌다고 놀릴까봐 너무 불안해..",
        "뭘봐? 머리 깨진 수박한테 불만 있어?",
        "후.. 내가 참는다..",
        "머리가 깨지면 뭐 어때~",
        "아니 내가 뭘 잘못했다고 이렇게 머리 깨진 채로 살아야 하는거야!",
        "머리 안깨진 수박들이 부럽다..",
        "머리가 깨진 내 처지가 너무 슬퍼..",
        "이미 깨진 머리를 아쉬워해서 무엇하리",
        "머리가 깨졌는데도 이렇게 멀쩡히 살아있을 수 있어서 너무 기뻐!",
        "내 머리를 깨트린 너라도 사랑해!"};
    LevelTexts ChatBubbleText_zh_s{"唉，我好怕别人会笑话我头裂开了..",
                                   "看什么看？对头裂开的西瓜有意见啊？",
                                   "呼.. 我忍了..",
                                   "头裂开了又怎样～",
                                   "不是，我到底做错了什么，要这样顶着个裂开的脑袋活下去啊！",
                                   "好羡慕那些头没裂开的西瓜..",
                                   "我头都裂开了，我好难过..",
                                   "事已至此，再纠结头裂开的事又有什么用呢",
                                   "就算头裂开了，我还好端端地活着，真是太开心了！",
                                   "就算是你弄裂了我的头，我也爱你！"};
    LevelTexts ChatBubbleText_zh_t{"唉，我好怕別人會笑話我頭裂開了..",
                                   "看什麼看？對頭裂開的西瓜有意見啊？",
                                   "呼.. 我忍了..",
                                   "頭裂開了又怎樣～",
                                   "不是，我到底做錯了什麼，要這樣頂著個裂開的腦袋活下去啊！",
                                   "好羨慕那些頭沒裂開的西瓜..",
                                   "我頭都裂開了，我好難過..",
                                   "事已至此，再糾結頭裂開的事又有什麼用呢",
                                   "就算頭裂開了，我還好端端地活著，真是太開心了！",
                                   "就算是你弄裂了我的頭，我也愛你！"};
    LevelTexts ChatBubbleText_en{
        "Oh man, I'm so worried people will make fun of my cracked head..",
        "Yeah, I'm cracked, got a problem with that?",
        "Sigh... I'll let it go...",
        "So what if my head's cracked?~",
        "Seriously, what did I do to deserve living with a cracked head like this?!",
        "I envy those watermelons with intact heads..",
        "I'm so sad about my cracked head..",
        "What's the point of dwelling on a head that's already cracked?",
        "Even though my head's cracked, I'm so happy to be alive and well!",
        "I love you, even if you cracked my head!"};
    LevelTexts ChatBubbleText_jp{
        "頭が割れたってからかわれるんじゃないかと、すごく不安だよ…",
        "何見てんだよ？頭が割れたスイカに文句あんのか？",
        "はぁ…ここは我慢だ…",
        "頭が割れてたって、別にいいじゃん～",
        "ちょっと、私が何したっていうのさ！こんな頭が割れたままで生きなきゃいけないの？！",
        "頭が割れてないスイカたちが羨ましいなぁ…",
        "頭が割れちゃった自分が悲しすぎる…",
        "もう割れちゃった頭のことを、くよくよ考えたって仕方ない",
        "頭が割れちゃったけど、こうして元気に生きていられるなんて、本当に嬉しい！",
        "私の頭を割った君でも、愛してるよ！"};

    void SetProgressTexts(bool hardMode);
    void SetRecoveryCount();

    engine::EventToken localeToken_ = 0;
    bool opened_ = false;
};

}  // namespace game
