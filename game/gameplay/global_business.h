// The game module's vocabulary: resource paths (relative to the resource store, no extension)
// and message names.
#pragma once

struct GLOABAL_BUSINESS {
    static constexpr const char* PANEL_UI = "UIPanels/";
    static constexpr const char* PANEL_START = "UIPanels/Panel-Start";
    static constexpr const char* PANEL_LEVEL = "UIPanels/Panel-Level";
    static constexpr const char* PANEL_PAUSE = "UIPanels/Panel-Pause";
    static constexpr const char* PANEL_SUCCESS = "UIPanels/Panel-Success";
    static constexpr const char* PANEL_FAILURE = "UIPanels/Panel-Failure";
    static constexpr const char* PANEL_TASK = "UIPanels/Panel-Task";

    static constexpr const char* PREFAB_LEVELS = "Levels";
    static constexpr const char* PREFAB_GIRLS = "Girls";
    static constexpr const char* PREFAB_OPENBOX = "Boxs/OpenBox";

    static constexpr const char* MSG_GAME_RESULT = "GameResult";
    static constexpr const char* MSG_REFRESH_LEVEL = "RefreshLevel";

    static constexpr const char* MUSIC_BACKGROUND = "Musics/Background";
    static constexpr const char* MUSIC_WALK = "Musics/Walk";
    static constexpr const char* MUSIC_CAPTURED = "Musics/Captured";
    // The screens' answers: a right or wrong catch, a button, the clock's last seconds, the
    // result screens.
    static constexpr const char* MUSIC_CORRECT = "Musics/Correct";
    static constexpr const char* MUSIC_MISTAKE = "Musics/Mistake";
    static constexpr const char* MUSIC_CLICK = "Musics/Click";
    static constexpr const char* MUSIC_TICK = "Musics/Tick";
    static constexpr const char* MUSIC_SUCCESS = "Musics/Success";
    static constexpr const char* MUSIC_FAILURE = "Musics/Failure";
    static constexpr const char* MUSIC_ALLCLEAR = "Musics/AllClear";

    // (float elapsed, float TimeLimit)
    static constexpr const char* MESSAGE_LEVELTIMEPASE = "LevelTimePast";
    // (int mistakes, int MistakeLimit)
    static constexpr const char* MESSAGE_MISTAKECOUNT = "LevelMistakeCount";
    // (int correct, int NeedGirlCount)
    static constexpr const char* MESSAGE_CORRECTCOUNT = "LevelCorrectCount";
    // (bool paused)
    static constexpr const char* MESSAGE_PAUSEINGAME = "PauseInGame";
    // (string line)
    static constexpr const char* MESSAGE_DIALOG = "DialogShow";
    // (bool correct, float x): a caught girl has reached her cabinet, at world x, and been judged
    static constexpr const char* MESSAGE_GIRLJUDGED = "GirlJudged";
};
