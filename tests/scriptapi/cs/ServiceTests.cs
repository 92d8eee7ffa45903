// Time, the application, stored settings, web requests and tweens as a script uses them
// (services_test.cpp).
using System;
using System.Collections.Generic;
using Engine;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class ServiceTests
    {
        static readonly List<string> seen = new List<string>();

        // What the script saw, one line per thing.
        public static string Seen() { return string.Join("\n", seen.ToArray()); }

        public static void Forget() { seen.Clear(); }

        // [Time and the application]

        public static string TimeNow()
        {
            return Time.DeltaTime + " " + Time.UnscaledDeltaTime + " " + Time.GameTime + " " + Time.RealTime + " " +
                   Time.TimeScale + " " + Time.FrameCount;
        }

        public static void SetTimeScale(float scale) { Time.TimeScale = scale; }

        public static string AboutTheApplication()
        {
            return Application.Version + " " + Application.Identifier + " " + Application.ProductName + " " +
                   Application.Platform + " " + Application.IsEditor + " " + Application.SystemLanguage + "|" +
                   Application.PersistentDataPath + "|" + Application.PackagePath;
        }

        public static void Quit() { Application.Quit(); }

        // [Stored settings]

        // Counts a run, as a game counts its starts, and keeps a few more values.
        public static string CountAndSave()
        {
            int runs = StoredSettings.GetInt("sample.counter") + 1;
            StoredSettings.SetInt("sample.counter", runs);
            StoredSettings.SetFloat("volume", 0.75f);
            StoredSettings.SetString("name", "Ada");
            StoredSettings.DeleteKey("old");
            StoredSettings.Save();
            return runs + " " + StoredSettings.GetFloat("volume") + " " + StoredSettings.GetString("name") + " " +
                   StoredSettings.HasKey("old") + " " + StoredSettings.GetString("sample.counter", "not a string") + " " +
                   StoredSettings.GetInt("missing", -1);
        }

        public static void UseNullKey() { StoredSettings.SetInt(null, 1); }

        // [Web requests]

        static string Describe(WebRequest request)
        {
            return request.Method + " " + request.ResponseCode + " done " + request.IsDone + " progress " + request.Progress +
                   " error " + (request.Error ?? "none");
        }

        // A GET with a header, then a POST with a body, each awaited; the frame a request finished
        // in and the frame its awaiter went on in are noted, with what the answers said.
        public static async CTask FetchThenPost(string getUrl, string postUrl)
        {
            WebRequest get = WebRequest.Get(getUrl);
            get.SetRequestHeader("X-Token", "abc 123");
            long finishedFrame = -1;
            get.Finished = (request, response) =>
            {
                finishedFrame = Time.FrameCount;
                seen.Add("finished " + (request == get) + " " + response.StatusCode);
            };
            seen.Add("before send: " + Describe(get));
            AsyncOperation sending = get.Send();
            seen.Add("sent: same " + (sending == get) + ", done " + get.IsDone + ", text " + (get.Text ?? "null"));
            await sending;
            seen.Add("resumed in the finishing frame " + (Time.FrameCount == finishedFrame));
            seen.Add("get: " + Describe(get));
            seen.Add(get.Text);

            WebRequest post = WebRequest.Post(postUrl, "{\"n\":1,\"name\":\"\u00e9t\u00e9\"}", "application/json");
            post.SetRequestHeader("X-Token", "xyz");
            int completions = 0;
            post.Completed += operation => ++completions;
            await post.Send();
            seen.Add("post: " + Describe(post) + ", completions " + completions + ", echo header " +
                     post.GetResponseHeader("x-echo-method"));
            seen.Add(post.Text);
            await post;  // done already: goes on at once
            seen.Add("awaited again in the same frame");
        }

        // Each failure reaches the script as the request's error.
        public static async CTask FailingRequests(string missingUrl, string refusedUrl)
        {
            WebRequest missing = WebRequest.Get(missingUrl);
            WebRequest refused = WebRequest.Get(refusedUrl);
            _ = missing.Send();
            await refused.Send();
            await missing;
            seen.Add("missing: " + Describe(missing) + " has error " + missing.HasError);
            seen.Add("refused: " + refused.ResponseCode + " " + refused.HasError + " " + refused.Error);
        }

        static WebRequest stalled;

        // A request that the test's server never finishes; AbortStalled ends it.
        public static async CTask AwaitStalled(string url)
        {
            stalled = WebRequest.Get(url);
            stalled.Finished = (request, response) => seen.Add("finished with " + request.Error);
            await stalled.Send();
            seen.Add("after abort: " + Describe(stalled));
        }

        public static float StalledProgress() { return stalled.Progress; }

        public static void AbortStalled() { stalled.Abort(); }

        public static void SendTwice(string url)
        {
            WebRequest request = WebRequest.Get(url);
            request.Send();
            request.Send();
        }

        public static void HeaderAfterSend(string url)
        {
            WebRequest request = WebRequest.Get(url);
            request.Send();
            request.SetRequestHeader("X-Late", "1");
        }

        public static void ForgedHeader(string url)
        {
            WebRequest request = WebRequest.Get(url);
            request.SetRequestHeader("X-Ok", "1\r\nHost: elsewhere");
            request.Send();
        }

        public static async CTask AwaitUnsent(string url)
        {
            await WebRequest.Get(url);
        }

        // A Finished callback that throws: the exception is the script's to see in the log, and
        // the awaiting task still goes on.
        public static async CTask ThrowingCallback(string url)
        {
            WebRequest request = WebRequest.Get(url);
            request.Finished = (r, response) => { throw new InvalidOperationException("callback broke"); };
            await request.Send();
            seen.Add("went on after the callback threw: " + request.ResponseCode);
        }

        // [Tweens]

        static int completions;
        static int updates;
        static float level;
        static int setterCalls;

        public static string TweenCounts() { return completions + " " + updates + " " + level + " " + setterCalls; }

        // A popup's scale from its small start to 1 with an overshoot, as the sample game opens it.
        public static void OpenPopup()
        {
            completions = updates = 0;
            Tweens.Scale(SceneObject.Find("Popup").Transform, 1f, 0.25f).SetEase(Ease.OutBack).OnComplete(() => ++completions);
        }

        // A value behind a getter and a setter, moved linearly, belonging to the popup.
        public static void MoveLevel(float to, float duration)
        {
            level = 0;
            completions = updates = setterCalls = 0;
            Tweens.Value(SceneObject.Find("Popup"), () => level, value => { level = value; ++setterCalls; }, to, duration)
                .SetEase(Ease.Linear)
                .OnUpdate(() => ++updates)
                .OnComplete(() => ++completions);
        }

        public static void FadeOut(float duration)
        {
            Image image = SceneObject.Find("Fader").GetComponent<Image>();
            Tweens.Alpha(image, 0, duration).OnComplete(() => ++completions);
        }

        // The scale jumps to `start` now and grows back to what it is.
        public static void GrowFrom(float start)
        {
            Tweens.Scale(SceneObject.Find("Popup").Transform, start, 0.5f).SetEase(Ease.Linear).From();
        }

        public static string KillPopupTweens(bool complete)
        {
            SceneObject popup = SceneObject.Find("Popup");
            int before = Tweens.ActiveCount(popup);
            int killed = Tweens.Kill(popup.Transform, complete);
            return before + " " + killed + " " + Tweens.ActiveCount(popup);
        }

        static Tween handle;

        public static void ThrowingSetter()
        {
            handle = Tweens.Value(() => 0, value => { throw new InvalidOperationException("setter broke"); }, 1, 1);
        }

        public static bool HandleActive() { return handle.IsActive; }

        public static void BadEase() { Tweens.Value(() => 0, value => {}, 1, 1).SetEase((Ease)42); }
    }
}
