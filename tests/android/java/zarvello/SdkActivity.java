package zarvello;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * Stands in for the SDK's activity: every method the game calls, with the SDK's names and
 * parameter types, logs itself with its arguments; show requests are answered with the
 * reports the SDK sends, from a thread of their own as the SDK answers from its UI thread.
 * The answers are handed over before the request returns, so a run repeats exactly.
 */
public final class SdkActivity {
    /** complete | close | fail | none, as the simulated SDK's policies. */
    private String policy = "complete";
    /** The msg member of every report. */
    private String reportMessage = "";

    private final List<String> calls = new ArrayList<>();
    private final ExecutorService uiThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "sdk-ui");
        t.setDaemon(true);
        return t;
    });

    // ---- start-up and placements ----

    public String getChannel() { log("getChannel"); return "xiaomi"; }
    public void initWaterFallBannerAd(String adId, String openId, int param, int limit) { log("initWaterFallBannerAd", adId, openId, param, limit); }
    public void initWaterFallPatchAd(String adId, String openId, int param, int limit) { log("initWaterFallPatchAd", adId, openId, param, limit); }
    public void initWaterFallRewardAd(String adId, String openId, int param, int limit) { log("initWaterFallRewardAd", adId, openId, param, limit); }
    public void initWaterFallFloatIconAd(String adId, String openId, int param, int limit) { log("initWaterFallFloatIconAd", adId, openId, param, limit); }
    public void initWaterFallInterstitialAd(String adId, String openId, int param, int limit) { log("initWaterFallInterstitialAd", adId, openId, param, limit); }
    public void initWaterFallBannerAd(String[] adIds, String openId, int param, int limit) { log("initWaterFallBannerAd", adIds, openId, param, limit); }
    public void initWaterFallPatchAd(String[] adIds, String openId, int param, int limit) { log("initWaterFallPatchAd", adIds, openId, param, limit); }
    public void initWaterFallRewardAd(String[] adIds, String openId, int param, int limit) { log("initWaterFallRewardAd", adIds, openId, param, limit); }
    public void initWaterFallFloatIconAd(String[] adIds, String openId, int param, int limit) { log("initWaterFallFloatIconAd", adIds, openId, param, limit); }
    public void initWaterFallInterstitialAd(String[] adIds, String openId, int param, int limit) { log("initWaterFallInterstitialAd", adIds, openId, param, limit); }

    // ---- requests by placement ----

    public void showBanner(int param) { log("showBanner", param); }
    public void closeBanner(int param) { log("closeBanner", param); }
    public void showNativeBanner(int param) { log("showNativeBanner", param); }
    public void closeNativeBanner(int param) { log("closeNativeBanner", param); }
    public void showInterstitialAd(int param) { log("showInterstitialAd", param); }
    public void showRewardVideo(int param) { log("showRewardVideo", param); }
    public void showFullVideo(int param) { log("showFullVideo", param); }
    public void showNativeInterstitialAd(int param) { log("showNativeInterstitialAd", param); }
    public void showSplashAd() { log("showSplashAd"); }
    public void showMultipleNativeInterstitialAd(int param) { log("showMultipleNativeInterstitialAd", param); }
    public void showNativePatch(int param) { log("showNativePatch", param); }
    public void closeNativePatch(int param) { log("closeNativePatch", param); }
    public void showWaterFallBannerAd(int param) { log("showWaterFallBannerAd", param); answer(param, "WaterFallBannerAd", false, false); }
    public void closeWaterFallBannerAd(int param) { log("closeWaterFallBannerAd", param); }
    public void showWaterFallInterstitialAd(int param) { log("showWaterFallInterstitialAd", param); answer(param, "WaterFallInterstitialAd", false, true); }
    public void showWaterFallRewardAd(int param) { log("showWaterFallRewardAd", param); answer(param, "RewardVideo", true, true); }
    public void showWaterFallPatchAd(int param) { log("showWaterFallPatchAd", param); answer(param, "WaterFallPatchAd", false, false); }
    public void closeWaterFallPatchAd(int param) {
        log("closeWaterFallPatchAd", param);
        if (!policy.equals("none") && !policy.equals("fail")) send("onAdClose", param, "WaterFallPatchAd");
    }
    public void showWaterFallFloatIconAd(int param) { log("showWaterFallFloatIconAd", param); answer(param, "WaterFallFloatIconAd", false, false); }
    public void closeWaterFallFloatIconAd(int param) { log("closeWaterFallFloatIconAd", param); }

    // ---- shell ----

    public String getWaterFallSetting(int param1, int param2) { log("getWaterFallSetting", param1, param2); return ""; }
    public void showToast(String message) { log("showToast", message); }
    public void pay(String productName, String productDesc, int amount, int param) { log("pay", productName, productDesc, amount, param); }
    public void verified() { log("verified"); }
    public void showPrivacyDialog(int type) { log("showPrivacyDialog", type); }
    public void jump(int type) { log("jump", type); }
    public void onQuitGame() { log("onQuitGame"); }
    public void tdEvent(String evtId, String desc) { log("tdEvent", evtId, desc); }

    // ---- for the test, not the SDK's: never logged ----

    public String callLog() { return String.join("\n", calls); }
    public void clearLog() { calls.clear(); }
    public void setPolicy(String p) { policy = p; }
    public void setReportMessage(String m) { reportMessage = m; }
    public String describe(boolean a, boolean b, int n) { return a + " " + b + " " + n; }
    public int utf16Length(String s) { return s.length(); }
    public boolean isEmpty(String s) { return s.isEmpty(); }
    public void explode(String why) { throw new IllegalStateException(why); }
    /** Sends a message from a thread that is not the caller's and waits for it. */
    public void postFromOtherThread(String objectName, String handler, String text) throws InterruptedException {
        Thread t = new Thread(() -> GameBridge.sendMessage(objectName, handler, text), "java-sender");
        t.start();
        t.join();
    }

    // ---- answers ----

    private void answer(int param, String type, boolean rewarded, boolean closes) {
        if (policy.equals("none")) return;
        if (policy.equals("fail")) {
            send("onAdFailed", param, type);
            return;
        }
        send("onAdShow", param, type);
        if (rewarded && !policy.equals("close")) send("onAdComplete", param, type);
        if (closes) send("onAdClose", param, type);
    }

    private void send(String handler, int param, String type) {
        String json = "{\"type\":" + quote(type) + ",\"param\":\"" + param + "\",\"msg\":" + quote(reportMessage) + "}";
        try {
            uiThread.submit(() -> GameBridge.sendMessage("SDKManager", handler, json)).get();
        } catch (InterruptedException | ExecutionException e) {
            throw new IllegalStateException(e);
        }
    }

    private static String quote(String s) {
        return "\"" + s.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    }

    // One line per call: name(type value, ...). Texts that are not ASCII also show their
    // code points, so the test checks what Java holds, not what comes back through JNI.
    private void log(String method, Object... args) {
        StringBuilder b = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(", ");
            Object a = args[i];
            if (a instanceof Integer) {
                b.append("int ").append(a);
            } else if (a instanceof String) {
                b.append("String ").append(text((String) a));
            } else {
                String[] list = (String[]) a;
                b.append("String[] {");
                for (int k = 0; k < list.length; ++k) b.append(k > 0 ? ", " : "").append(text(list[k]));
                b.append('}');
            }
        }
        calls.add(b.append(')').toString());
    }

    private static String text(String s) {
        StringBuilder b = new StringBuilder("\"").append(s).append('"');
        if (s.codePoints().anyMatch(c -> c > 0x7F)) {
            b.append(" [");
            s.codePoints().forEach(c -> b.append(b.charAt(b.length() - 1) == '[' ? "" : " ").append(String.format("U+%04X", c)));
            b.append(']');
        }
        return b.toString();
    }
}
