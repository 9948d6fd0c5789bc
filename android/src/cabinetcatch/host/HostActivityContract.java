package cabinetcatch.host;

/**
 * What the game's Android host activity offers the game. The game calls these methods by name
 * through the engine's JNI host, on the game's own thread, and never waits for or reads a result;
 * a method that is missing or throws is dropped without a message.
 *
 * <p>Besides implementing this interface, the activity class must declare two static fields,
 * which an interface cannot require:
 *
 * <pre>
 *   public static GameActivity current;  // the live activity: set in onCreate, null in onDestroy
 *   public static String platformName;   // "MI", "VIVO" or "OPPO"; read once at start-up
 * </pre>
 *
 * (with the activity's own class in place of {@code GameActivity}: the engine looks the field up
 * with that type). A third static field is optional:
 *
 * <pre>
 *   public static String safeAreaInsets; // "LEFT,TOP,RIGHT,BOTTOM" pixels the display cutout covers
 * </pre>
 *
 * set before the game starts (from the window's display cutout); the game keeps its UI out of it.
 *
 * <p>Every {@link #ADShowReward} is answered with exactly one message, also when the
 * advertisement fails, is declined or is closed early, because the game stops its clock until
 * then:
 *
 * <pre>
 *   HostMessages.send(REWARD_RECEIVER, REWARD_METHOD, earned ? REWARD_EARNED : "fail: ...");
 * </pre>
 *
 * The activity may answer from any thread; the game takes the answer on its main thread at its
 * next frame.
 */
public interface HostActivityContract {
    /** The game's advertising front: the receiver the game names for host messages. */
    String REWARD_RECEIVER = "";
    /** The method of the advertising front that takes the answer to a rewarded advertisement. */
    String REWARD_METHOD = "ReceiveRewardFromAndroid";
    /** The answer when the reward was earned; any other text means it was not. */
    String REWARD_EARNED = "Reward";

    /** Splash advertisement. */
    void ADShowKaiPing();

    void ADShowBanner();

    void DisableShowBanner();

    void EnableShowBanner();

    /** Rewarded advertisement; {@code award} is the reward asked for (the game sends "Reward"). */
    void ADShowReward(String award);

    /** Native advertisement. */
    void ADShowNative();

    void ADShowNative_IntervalTime();

    void ADShowNative_IntervalNumber();

    void DestroyNativeAd();

    /** Interstitial advertisement, after every finished level. */
    void ADShowChaPing();

    void ADShowQuit();

    void MoreExciting();

    void ADShowMobileType();

    /** The privacy policy page. */
    void YinSiZhengCe();

    void SignOutOnlyAccount();
}
