package cabinetcatch.host.test;

import cabinetcatch.host.HostActivityContract;
import cabinetcatch.host.HostMessages;

/** A host activity for the JNI tests: it records every call and answers rewarded requests. */
public class TestHostActivity implements HostActivityContract {
    public static TestHostActivity current;
    public static String platformName = "MI";
    public static String nothing = null;
    /** When set, the answer to every rewarded request; otherwise the award earns "Reward". */
    public static String rewardAnswer = null;
    public static int count = 3;

    private static final StringBuilder calls = new StringBuilder();

    /** A new live activity reporting "MI", answering rewards by their award. */
    public static void start() {
        current = new TestHostActivity();
        platformName = "MI";
        rewardAnswer = null;
    }

    public static void stop() {
        current = null;
    }

    /** Every call since the last take, one a line. */
    public static synchronized String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    /** Sends a message from a new Java thread and waits for that thread to end. */
    public static void sendFromThread(String object, String method, String text) throws InterruptedException {
        Thread sender = new Thread(() -> HostMessages.send(object, method, text));
        sender.start();
        sender.join();
    }

    private static synchronized void record(String call) {
        calls.append(call).append('\n');
    }

    /** Not part of the contract: a host method that fails. */
    public void Fail() {
        throw new IllegalStateException("the host failed");
    }

    // Answers from another thread, as a real advertising network does; waits for it so that the
    // tests know the answer is queued when the call returns.
    @Override
    public void ADShowReward(String award) {
        record("ADShowReward:" + award);
        String answer = rewardAnswer != null ? rewardAnswer : REWARD_EARNED.equals(award) ? REWARD_EARNED : "fail:" + award;
        try {
            sendFromThread(REWARD_RECEIVER, REWARD_METHOD, answer);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    @Override public void ADShowKaiPing() { record("ADShowKaiPing"); }
    @Override public void ADShowBanner() { record("ADShowBanner"); }
    @Override public void DisableShowBanner() { record("DisableShowBanner"); }
    @Override public void EnableShowBanner() { record("EnableShowBanner"); }
    @Override public void ADShowNative() { record("ADShowNative"); }
    @Override public void ADShowNative_IntervalTime() { record("ADShowNative_IntervalTime"); }
    @Override public void ADShowNative_IntervalNumber() { record("ADShowNative_IntervalNumber"); }
    @Override public void DestroyNativeAd() { record("DestroyNativeAd"); }
    @Override public void ADShowChaPing() { record("ADShowChaPing"); }
    @Override public void ADShowQuit() { record("ADShowQuit"); }
    @Override public void MoreExciting() { record("MoreExciting"); }
    @Override public void ADShowMobileType() { record("ADShowMobileType"); }
    @Override public void YinSiZhengCe() { record("YinSiZhengCe"); }
    @Override public void SignOutOnlyAccount() { record("SignOutOnlyAccount"); }
}
