// Drives the real libsixfold.so from a JVM through a whole flow, as the
// Android host would: start-up and the logo, the first run's taps, the
// daily reward video (started by the library, ended by the host), a
// sign-in, achievement updates confirmed by the host, the leaderboard, the
// back key, a failing host method, pause and resume, an orientation change
// and the finish. Checks the host calls the library made and the frames it
// rendered offscreen. Usage: JvmFlowTest LIBRARY ASSETS WORKDIR
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import javax.imageio.ImageIO;
import org.sixfold.puzzles.HostActivity;
import org.sixfold.puzzles.HostRenderer;

public final class JvmFlowTest {
  private static int failures = 0;

  private static void check(boolean ok, String what) {
    if (!ok) {
      failures++;
      System.err.println("FAILED: " + what);
    }
  }

  private static int count(List<String> calls, String call) {
    int n = 0;
    for (String c : calls) n += c.equals(call) ? 1 : 0;
    return n;
  }

  private static int first(List<String> calls, String call) {
    return calls.indexOf(call);
  }

  // A tap as the scripts make it: down on one frame, up on the next.
  private static void tapAt(Map<Integer, List<Runnable>> plan, int frame, float x, float y) {
    at(plan, frame, () -> HostRenderer.nativeTouchesBegin(0, x, y));
    at(plan, frame + 1, () -> HostRenderer.nativeTouchesEnd(0, x, y));
  }

  private static void at(Map<Integer, List<Runnable>> plan, int frame, Runnable r) {
    plan.computeIfAbsent(frame, k -> new ArrayList<>()).add(r);
  }

  private static BufferedImage png(File f) {
    try {
      return ImageIO.read(f);
    } catch (IOException e) {
      return null;
    }
  }

  // Enough different colours to be a drawn screen, not a cleared one.
  private static boolean drawn(BufferedImage img) {
    if (img == null) return false;
    java.util.HashSet<Integer> colours = new java.util.HashSet<>();
    for (int y = 0; y < img.getHeight(); y += 16)
      for (int x = 0; x < img.getWidth(); x += 16) colours.add(img.getRGB(x, y));
    return colours.size() > 50;
  }

  public static void main(String[] args) throws Exception {
    if (args.length != 3) {
      System.err.println("usage: JvmFlowTest LIBRARY ASSETS WORKDIR");
      System.exit(2);
    }
    File work = new File(args[2]);
    File data = new File(work, "data");
    deleteTree(data);
    data.mkdirs();

    HostRenderer.load(args[0]);
    // Callbacks before the game exists are queued and then dropped or
    // bounded: a back key at start-up, nonsense from the host.
    HostActivity.BackKey();
    HostActivity.UploadAchieve(9999);
    HostActivity.UploadAchieve(-1);
    HostActivity.DialogMess(1);
    HostRenderer.SetOrientationChange(0, 0);
    HostRenderer.SetOrientationChange(100000, 5);
    check(HostRenderer.start(args[1], data.getPath() + "/", 720, 1280, true),
          "no offscreen GL for the JVM host");

    File title = new File(work, "jvm_title.png");
    File video = new File(work, "jvm_video.png");
    File landscape = new File(work, "jvm_landscape.png");
    Map<Integer, List<Runnable>> plan = new TreeMap<>();
    // The first run: four speech boxes, partner 0, GO, yes, thank you.
    for (int f = 270; f <= 340; f += 10) tapAt(plan, f, 360, 1100);
    tapAt(plan, 360, 124, 361);
    tapAt(plan, 380, 360, 940);
    tapAt(plan, 410, 240, 760);
    tapAt(plan, 430, 360, 1100);
    tapAt(plan, 440, 360, 1100);
    // The daily reward window: WATCH.
    tapAt(plan, 470, 360, 887);
    at(plan, 500, () -> HostRenderer.nativeScreenshot(video.getPath()));
    at(plan, 600, () -> HostRenderer.nativeScreenshot(title.getPath()));
    // AWARDS twice (the second finds everything uploaded), then RANKING.
    tapAt(plan, 620, 143, 1090);
    tapAt(plan, 900, 143, 1090);
    tapAt(plan, 950, 288, 1090);
    // Touches no screen has: not numbers, infinite, huge. On the title they
    // are dropped or held to its edges, and nothing breaks.
    at(plan, 605, () -> HostRenderer.nativeTouchesBegin(0, Float.NaN, Float.NaN));
    at(plan, 606, () -> HostRenderer.nativeTouchesEnd(0, Float.NaN, Float.NaN));
    at(plan, 1100, () -> HostRenderer.nativeTouchesBegin(0, 5, 5));
    at(plan, 1101, () -> HostRenderer.nativeTouchesEnd(0, Float.NaN, Float.NaN));
    at(plan, 1102, () -> HostRenderer.nativeTouchesBegin(1, Float.NaN, Float.NaN));
    at(plan, 1103, () -> HostRenderer.nativeTouchesEnd(1, 5, 5));
    at(plan, 1104, () -> HostRenderer.nativeTouchesBegin(2, Float.POSITIVE_INFINITY, -1e30f));
    at(plan, 1105, () -> HostRenderer.nativeTouchesEnd(2, 1e30f, Float.NEGATIVE_INFINITY));
    // The exit dialog opens and closes.
    at(plan, 1200, HostActivity::BackKey);
    at(plan, 1210, HostActivity::BackKey);
    // A failed ad load answered twice in a row reloads once.
    at(plan, 1220, () -> HostActivity.SetLoadBanner(0));
    at(plan, 1221, () -> HostActivity.SetLoadBanner(0));
    // A host method that throws: the library clears it and goes on.
    at(plan, 1230, () -> {
      HostActivity.failNext("ShowToast");
      HostActivity.connectError();
    });
    at(plan, 1232, () -> HostActivity.DialogMess(5));
    at(plan, 1240, HostRenderer::nativeOnPause);
    at(plan, 1250, HostRenderer::nativeOnResume);
    at(plan, 1260, () -> check(HostRenderer.rotate(1280, 720), "the offscreen target did not turn"));
    at(plan, 1300, () -> HostRenderer.nativeScreenshot(landscape.getPath()));
    // A pause and a video end the library never asked for.
    at(plan, 1310, HostActivity::setpause);
    at(plan, 1311, HostActivity::startAD);
    at(plan, 1312, HostActivity::endAD);
    at(plan, 1320, HostActivity::nativeNotifyFinish);

    final int finishFrame = 1320;
    int stoppedAt = -1;
    for (int frame = 0; frame <= finishFrame + 5; ++frame) {
      for (Runnable r : plan.getOrDefault(frame, List.of())) r.run();
      if (!HostRenderer.frame()) {
        stoppedAt = frame;
        break;
      }
    }
    check(stoppedAt == finishFrame, "the frame stopped at " + stoppedAt + ", not at the finish");

    List<String> calls = HostActivity.calls();
    check(!calls.isEmpty() && calls.get(0).equals("PhoneSize"), "PhoneSize was not the first call");
    check(count(calls, "googleConnect") == 1, "one sign-in at the title's start");
    check(HostActivity.signedIn(), "the sign-in never finished");
    check(count(calls, "PlayRewardVideo") == 1, "the WATCH button asked for one video");
    check(first(calls, "googleConnect") < first(calls, "PlayRewardVideo"), "sign-in before the video");
    // The video's end stepped the four video achievements, uploaded once:
    // the second AWARDS press finds them confirmed.
    for (int index = 7; index <= 10; ++index)
      check(count(calls, "SendUpdateAchieve " + index + " 1") == 1,
            "achievement " + index + " uploaded once");
    check(count(calls, "SendShowAchievement") == 2, "the achievements shown for each press");
    check(count(calls, "SendUpdateLeaderBoard 0") == 1 && count(calls, "SendShowLeaderBoard") == 1,
          "the leaderboard updated and shown");
    int exitOpen = first(calls, "SetAdMob 6");
    check(exitOpen >= 0 && calls.subList(exitOpen, calls.size()).contains("SetAdMob 1"),
          "the back key opened and closed the exit dialog");
    check(count(calls, "SetAdMob 5") == 1, "a failed load is reloaded once a period");
    check(count(calls, "ShowToast Please Check Network...") == 1, "the connect error's toast");
    check(!calls.contains("SetAdMob 2"), "no full-screen ad without one loaded");

    BufferedImage t = png(title), v = png(video), l = png(landscape);
    check(t != null && t.getWidth() == 720 && t.getHeight() == 1280 && drawn(t), "the title frame");
    check(v != null && drawn(v), "the frame under the video");
    check(l != null && l.getWidth() == 1280 && l.getHeight() == 720 && drawn(l),
          "the landscape frame after the turn");
    check(new File(data, "pvitemt_f").isFile(), "the game saved into the data directory");

    // The record, with runs of the same call folded.
    List<String> folded = new ArrayList<>();
    for (int i = 0; i < calls.size();) {
      int j = i;
      while (j < calls.size() && calls.get(j).equals(calls.get(i))) ++j;
      folded.add(j - i > 1 ? calls.get(i) + " x" + (j - i) : calls.get(i));
      i = j;
    }
    Files.write(new File(work, "jvm_host_calls.txt").toPath(), folded, StandardCharsets.UTF_8);
    System.out.println("host calls (" + calls.size() + "):");
    for (String c : folded) System.out.println("  " + c);
    System.out.println(failures == 0 ? "JVM flow passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }

  private static void deleteTree(File f) {
    File[] children = f.listFiles();
    if (children != null) for (File c : children) deleteTree(c);
    f.delete();
  }
}
