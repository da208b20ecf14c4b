/*
 * Checks typed text against a picture mask such as "*4[#][.*2[#]]", completes it, and describes
 * the mask in words or as a number range. The constructor has Parser turn the mask into a tree of
 * Node, which the other methods only read. check runs a fresh Matcher over that tree for each
 * text, and the validator builds on check, while inWords, numberRule and longestValue inspect the
 * tree without any input. A mask that does not parse leaves no tree: check then accepts every
 * text, and the descriptions come back empty.
 */
#include "shell/kit/picturemask.h"

#include "platform/text/messagetext.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kit {

// One node of the parsed mask. The parser gives an Optional exactly one kid, a Seq, and a Repeat
// exactly one kid of any kind. walk, runOf and others use kids[0] without checking, so code that
// builds nodes must keep to this. A default Node is an empty Seq, which matches the empty text.
struct PictureMask::Node {
    enum Kind { Digit, Letter, Upper, Lower, Any, AnyUpper, Literal, Seq, Optional, Alternatives, Repeat };
    Kind kind = Seq;
    QChar ch;                    // Literal
    int count = -1;              // Repeat: -1 any number
    std::vector<Node> kids;      // Seq, Alternatives, Optional (one Seq), Repeat (one item)
};

namespace {

using Node = PictureMask::Node;

// Recursive descent over the mask text: sequence() reads items up to a closing bracket or comma,
// and item() calls sequence() again for what is inside brackets. The first failure clears m_ok,
// which stops the loops of sequence() on the way out. The text is held by reference, so it must
// outlive the parser.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    bool parse(Node& root)
    {
        root = sequence();
        // sequence() also stops at a bracket or comma that belongs to no open group, so the whole
        // text must have been used: "#]" stops at position 1 of 2 and is refused.
        return m_ok && m_pos == m_text.size();
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }

    Node sequence()
    {
        Node seq;
        seq.kind = Node::Seq;
        while (m_ok && !atEnd()) {
            const QChar c = peek();
            if (c == u']' || c == u'}' || c == u',')
                break;
            seq.kids.push_back(item());
        }
        return seq;
    }

    Node item()
    {
        const QChar c = m_text.at(m_pos++);
        Node n;
        switch (c.unicode()) {
        case '#': n.kind = Node::Digit; return n;
        case '?': n.kind = Node::Letter; return n;
        case '&': n.kind = Node::Upper; return n;
        case '~': n.kind = Node::Lower; return n;
        case '@': n.kind = Node::Any; return n;
        case '!': n.kind = Node::AnyUpper; return n;
        case ';':
            // A semicolon makes the next character a literal, so ";#" stands for a typed '#'; with
            // nothing after it the mask is bad.
            if (atEnd())
                return fail();
            n.kind = Node::Literal;
            n.ch = m_text.at(m_pos++);
            return n;
        case '*': {
            n.kind = Node::Repeat;
            int digits = 0, count = 0;
            // No digits after the star means any number, as in "*#", while "*3#" means exactly
            // three. A fifth digit fails the mask, so a count is at most 9999 and cannot overflow.
            while (!atEnd() && peek().isDigit()) {
                count = count * 10 + peek().digitValue();
                ++m_pos;
                if (++digits > 4)
                    return fail();
            }
            n.count = digits ? count : -1;
            if (atEnd())
                return fail();
            n.kids.push_back(item());
            return n;
        }
        case '[': {
            // "[a,b]": an optional choice of alternatives, as "{a,b}" is a required one.
            n.kind = Node::Optional;
            Node choice;
            choice.kind = Node::Alternatives;
            choice.kids.push_back(sequence());
            while (!atEnd() && peek() == u',') {
                ++m_pos;
                choice.kids.push_back(sequence());
            }
            if (atEnd() || peek() != u']')
                return fail();
            ++m_pos;
            // A single choice is stored directly and several are wrapped as a Seq holding
            // Alternatives, so the kid of an Optional is a Seq either way. numberShape relies on
            // that when it looks inside.
            if (choice.kids.size() == 1) {
                n.kids.push_back(std::move(choice.kids.front()));
            } else {
                Node seq;
                seq.kind = Node::Seq;
                seq.kids.push_back(std::move(choice));
                n.kids.push_back(std::move(seq));
            }
            return n;
        }
        case '{': {
            n.kind = Node::Alternatives;
            n.kids.push_back(sequence());
            while (!atEnd() && peek() == u',') {
                ++m_pos;
                n.kids.push_back(sequence());
            }
            if (atEnd() || peek() != u'}')
                return fail();
            ++m_pos;
            return n;
        }
        case ']':
        case '}':
        case ',':
            return fail();
        default:
            n.kind = Node::Literal;
            n.ch = c;
            return n;
        }
    }

    Node fail()
    {
        // The empty node only satisfies the return type: parse() returns false once m_ok is
        // cleared, and the constructor then drops the tree.
        m_ok = false;
        return Node();
    }

    const QString& m_text;
    int m_pos = 0;
    bool m_ok = true;
};

// Walks every way the mask can consume the input. A path that ends the mask where the
// input ends is a match; a path that wants a character past the end shows the input can
// still grow (and, when it wants a literal, which one).
class Matcher {
public:
    explicit Matcher(const QString& input) : m_in(input) {}

    struct Outcome {
        bool complete = false;
        QString completeText;
        bool partial = false;
        QString partialText;
        bool literalOnly = true;   // every partial path wants the same literal next
        QChar nextLiteral;
    };

    // Each way through the mask ends in the callback, which counts it as a match only if the whole
    // input was used. The first match supplies the text, so the order in which walk tries its
    // branches decides the result. One Matcher serves one run, since m_out and m_steps are not
    // reset.
    Outcome run(const Node& root)
    {
        walk(root, 0, QString(), [this](int pos, const QString& out) {
            if (pos == m_in.size() && !m_out.complete) {
                m_out.complete = true;
                m_out.completeText = out;
            }
        });
        return m_out;
    }

private:
    using Cont = std::function<void(int, const QString&)>;

    // Patterns are short, but nested optional repeats multiply; past this many steps the
    // input counts as not fitting rather than hanging the editor.
    static constexpr int kBudget = 200000;

    // Called when a path still needs a character at the end of the input. The first such path
    // supplies partialText; a later one can only clear literalOnly. For "{ab,ac}" and input "a"
    // the paths want 'b' and then 'c', so no single literal can be filled in.
    void wantMore(const QString& out, const Node* literal)
    {
        if (!m_out.partial) {
            m_out.partial = true;
            m_out.partialText = out;
            m_out.nextLiteral = literal ? literal->ch : QChar();
            m_out.literalOnly = literal != nullptr;
        } else if (!literal || literal->ch.toCaseFolded() != m_out.nextLiteral.toCaseFolded()) {
            m_out.literalOnly = false;
        }
    }

    // Tests one typed character against a single-character node and sets the character to keep in
    // its place: '&' turns "b" into "B", and a literal 'x' in the mask replaces a typed "X" with
    // "x".
    static bool fits(const Node& n, QChar c, QChar& shown)
    {
        shown = c;
        switch (n.kind) {
        case Node::Digit: return c.isDigit();
        case Node::Letter: return c.isLetter();
        case Node::Upper: shown = c.toUpper(); return c.isLetter();
        case Node::Lower: shown = c.toLower(); return c.isLetter();
        case Node::Any: return true;
        case Node::AnyUpper: shown = c.toUpper(); return true;
        case Node::Literal: shown = n.ch; return c.toCaseFolded() == n.ch.toCaseFolded();
        default: return false;
        }
    }

    // Matches `n` from `pos` and calls `k` with the new position and converted text once for each
    // way it can be done, which may be not at all or several times. Returning from a call is the
    // backtracking: the caller goes on to its next branch.
    void walk(const Node& n, int pos, const QString& out, const Cont& k)
    {
        // Once a match and a partial path are both known there is nothing more to learn, as check
        // and autoFill look at the match first.
        if (++m_steps > kBudget || (m_out.complete && m_out.partial))
            return;
        switch (n.kind) {
        case Node::Seq:
            seq(n, 0, pos, out, k);
            return;
        case Node::Optional:
            // Taking the optional part is tried before leaving it out, so it supplies the text
            // when both would fit.
            walk(n.kids[0], pos, out, k);
            k(pos, out);
            return;
        case Node::Alternatives:
            for (const Node& alt : n.kids)
                walk(alt, pos, out, k);
            return;
        case Node::Repeat:
            repeat(n, 0, pos, out, k);
            return;
        default:
            if (pos >= m_in.size()) {
                wantMore(out, n.kind == Node::Literal ? &n : nullptr);
                return;
            }
            QChar shown;
            if (fits(n, m_in.at(pos), shown))
                k(pos + 1, out + shown);
            return;
        }
    }

    void seq(const Node& n, size_t i, int pos, const QString& out, const Cont& k)
    {
        if (i == n.kids.size()) {
            k(pos, out);
            return;
        }
        // The lambda refers to `n`, `out` and `k` of this frame, which holds only because walk
        // calls it before returning; it must not be stored for later.
        walk(n.kids[i], pos, out, [&, i](int p, const QString& o) { seq(n, i + 1, p, o, k); });
    }

    void repeat(const Node& n, int done, int pos, const QString& out, const Cont& k)
    {
        // A counted repeat needs exactly that many items. Up to four digits is written "*4[#]",
        // where each of the four items may be empty.
        if (n.count >= 0) {
            if (done == n.count) {
                k(pos, out);
                return;
            }
            walk(n.kids[0], pos, out, [&, done](int p, const QString& o) { repeat(n, done + 1, p, o, k); });
            return;
        }
        // Any number: stop here, or take one more that consumes something.
        k(pos, out);
        // The test p > pos ends the recursion for items that can match nothing: in "*[#]" the
        // empty choice comes back at the same position and would otherwise be repeated again and
        // again.
        walk(n.kids[0], pos, out, [&, pos, done](int p, const QString& o) {
            if (p > pos)
                repeat(n, done + 1, p, o, k);
        });
    }

    const QString& m_in;
    Outcome m_out;
    int m_steps = 0;
};

}  // namespace

// A bad mask is logged and leaves m_root null, the state the other methods test before touching
// the tree. The tree is built in a local first, so a half-parsed one is not kept.
PictureMask::PictureMask(const QString& picture) : m_picture(picture)
{
    auto root = std::make_shared<Node>();
    Parser parser(picture);
    m_valid = parser.parse(*root);
    if (m_valid)
        m_root = std::move(root);
    else
        qWarning() << "Picture mask does not parse:" << picture;
}

PictureMask::~PictureMask() = default;
PictureMask::PictureMask(const PictureMask& other) = default;
PictureMask& PictureMask::operator=(const PictureMask& other) = default;

// A whole match wins over a partial one: "12" for "*4[#]" is Acceptable although two more digits
// could follow. For "##-#" the text "12" is Intermediate and "1a" is Invalid. `converted` may be
// null, and is left untouched when the result is Invalid.
PictureMask::Result PictureMask::check(const QString& input, QString* converted) const
{
    if (!m_root) {
        if (converted)
            *converted = input;
        return Result::Acceptable;
    }
    Matcher matcher(input);
    const Matcher::Outcome o = matcher.run(*m_root);
    if (o.complete) {
        if (converted)
            *converted = o.completeText;
        return Result::Acceptable;
    }
    if (o.partial) {
        if (converted)
            *converted = o.partialText;
        return Result::Intermediate;
    }
    return Result::Invalid;
}

namespace {
std::optional<QStringList> valuesOf(const Node& n);

// True when every value `root` takes is a number spelt out ("{1,2,3}", 1 to 50).
bool takesOnlyNumbers(const Node& root)
{
    const std::optional<QStringList> values = valuesOf(root);
    return values && std::all_of(values->begin(), values->end(), [](const QString& v) {
        return std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); });
    });
}

// True when `n` writes numbers: digits, with at most a point or a sign between them
// ("*4[#][.*2[#]]", "{-*7[#],*7[#]}", "{0,1,2}").
bool writesNumbers(const Node& n)
{
    // Looks only at the kinds of characters, not at their order, so "#-#" counts as a number as
    // well. An empty group gives true.
    switch (n.kind) {
    case Node::Digit: return true;
    case Node::Literal: return n.ch.isDigit() || n.ch == u'.' || n.ch == u'-' || n.ch == u'+';
    case Node::Seq:
    case Node::Optional:
    case Node::Alternatives:
    case Node::Repeat:
        return std::all_of(n.kids.begin(), n.kids.end(), [](const Node& kid) { return writesNumbers(kid); });
    default: return false;
    }
}
}  // namespace

bool PictureMask::mistypedNumber(const QString& input) const
{
    return m_root && writesNumbers(*m_root) && check(input) == Result::Invalid;
}

// True when the input is refused for having too much of the right characters, or for being a
// number the mask does not list. Text that fits, or could still grow to fit, gives false.
bool PictureMask::overflows(const QString& input) const
{
    if (!m_root || check(input) != Result::Invalid)
        return false;
    // A number none of the few the mask spells out ("0" or "51" for 1 to 50) is out of its
    // range, not mistyped.
    if (!input.isEmpty() && std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); })
        && takesOnlyNumbers(*m_root))
        return true;
    // Finds the longest shorter start of the input that fits, then tries each remaining character
    // in place of its last one. For "*4[#]" and "12345" that start is "1234" and "1235" fits, so
    // it overflows; for "1234a" the try is "123a", so it does not.
    for (qsizetype keep = input.size() - 1; keep > 0; --keep) {
        const QString whole = input.left(keep);
        if (check(whole) != Result::Acceptable)
            continue;
        // More of what the mask holds: each further character could stand where the last
        // one of the whole value stands (a digit after digits, not a letter after them).
        const QString before = whole.chopped(1);
        for (qsizetype i = keep; i < input.size(); ++i)
            if (check(before + input.at(i)) != Result::Acceptable)
                return false;
        return true;
    }
    return false;
}

QString PictureMask::autoFill(const QString& input) const
{
    if (!m_root)
        return input;
    QString text = input;
    // Adds one literal per pass while it is the only thing that can come next: "12" for "##-#"
    // becomes "12-" and stops, as a digit is wanted. Text that already fits is not extended, so
    // "12" for "*4[#][.*2[#]]" gets no point. At most 64 literals are added.
    for (int guard = 0; guard < 64; ++guard) {
        Matcher matcher(text);
        const Matcher::Outcome o = matcher.run(*m_root);
        if (o.complete || !o.partial || !o.literalOnly || o.nextLiteral.isNull())
            break;
        text = o.partialText + o.nextLiteral;
    }
    return text;
}

// --- the mask in words ---------------------------------------------------------------------

namespace {

// Marks a run with no upper end. Being -1, it must not go into plain sums: -1 + 3 would give 2, so
// maxima are added with addCounts.
constexpr int kUnbounded = -1;

int addCounts(int a, int b)
{
    return a == kUnbounded || b == kUnbounded ? kUnbounded : a + b;
}

// A run of characters of one kind, between `min` and `max` of them: what a plain mask
// ("*6[#]", "*15[{?,#,;_}]", "#*2[#]") takes.
struct Run {
    bool digits = false;
    bool letters = false;
    bool any = false;
    QString literals;   // single characters, in the mask's order
    int min = 0;
    int max = 0;        // kUnbounded: any number

    bool noKind() const { return !digits && !letters && !any && literals.isEmpty(); }
    // Compares literals as sets, whatever their order. Equal sizes and one-way containment are
    // enough because addKind stores no literal twice.
    bool sameKind(const Run& o) const
    {
        if (digits != o.digits || letters != o.letters || any != o.any || literals.size() != o.literals.size())
            return false;
        return std::all_of(literals.begin(), literals.end(), [&o](QChar c) { return o.literals.contains(c); });
    }
    void addKind(const Run& o)
    {
        digits = digits || o.digits;
        letters = letters || o.letters;
        any = any || o.any;
        for (QChar c : o.literals)
            if (!literals.contains(c))
                literals += c;
        // a literal the classes take already says nothing more
        QString kept;
        for (QChar c : literals)
            if (!any && !(digits && c.isDigit()) && !(letters && c.isLetter()))
                kept += c;
        literals = kept;
    }
    bool onlyDigits() const { return digits && !letters && !any && literals.isEmpty(); }
};

// Reduces a node to one run of like characters, or gives nothing when its parts differ. For
// "#*2[#]" the first digit gives 1 to 1, the optional digit 0 to 1 and its repeat 0 to 2, so the
// sum is 1 to 3 digits.
std::optional<Run> runOf(const Node& n)
{
    Run r;
    switch (n.kind) {
    case Node::Digit: r.digits = true; r.min = r.max = 1; return r;
    case Node::Letter:
    case Node::Upper:
    case Node::Lower: r.letters = true; r.min = r.max = 1; return r;
    case Node::Any:
    case Node::AnyUpper: r.any = true; r.min = r.max = 1; return r;
    case Node::Literal: r.literals = n.ch; r.min = r.max = 1; return r;
    case Node::Seq: {
        bool kindSet = false;
        for (const Node& kid : n.kids) {
            std::optional<Run> k = runOf(kid);
            if (!k)
                return std::nullopt;
            if (k->noKind() && k->max == 0)
                continue;
            if (!kindSet) {
                r.addKind(*k);
                kindSet = true;
            } else if (!r.sameKind(*k)) {
                return std::nullopt;
            }
            r.min += k->min;
            r.max = addCounts(r.max, k->max);
        }
        return r;
    }
    case Node::Optional: {
        std::optional<Run> k = runOf(n.kids[0]);
        if (k)
            k->min = 0;
        return k;
    }
    case Node::Alternatives: {
        // exact only for one character of several kinds ("{?,#,;_}"), or the same run
        std::vector<Run> alts;
        for (const Node& alt : n.kids) {
            std::optional<Run> k = runOf(alt);
            if (!k)
                return std::nullopt;
            alts.push_back(*k);
        }
        if (alts.empty())
            return std::nullopt;
        // Joining other choices would say too much: "{##,####}" takes two or four digits, and 2 to
        // 4 would let in three. Choices of at most one character leave no such gap, and equal runs
        // change nothing.
        const bool singles = std::all_of(alts.begin(), alts.end(), [](const Run& a) { return a.max != kUnbounded && a.max <= 1; });
        const bool same = std::all_of(alts.begin(), alts.end(), [&alts](const Run& a) {
            return a.sameKind(alts.front()) && a.min == alts.front().min && a.max == alts.front().max;
        });
        if (!singles && !same)
            return std::nullopt;
        r = alts.front();
        for (const Run& a : alts) {
            r.addKind(a);
            r.min = std::min(r.min, a.min);
            r.max = std::max(r.max, a.max);
        }
        return r;
    }
    case Node::Repeat: {
        std::optional<Run> k = runOf(n.kids[0]);
        if (!k)
            return std::nullopt;
        if (n.count < 0) {
            k->min = 0;
            k->max = kUnbounded;
        } else {
            k->min *= n.count;
            k->max = k->max == kUnbounded ? kUnbounded : k->max * n.count;
        }
        return k;
    }
    }
    return std::nullopt;
}

QString quoted(QChar c)
{
    return QLatin1Char('\'') + c + QLatin1Char('\'');
}

// "a, b or c"
QString oneOf(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.last();
}

// Words one run, for example "at most 15 letters, digits or '_'" for "*15[{?,#,;_}]". The count
// handed to kinds() decides between singular and plural, so each form below passes the number it
// ends on.
QString runWords(const Run& r)
{
    if (r.noKind())
        return {};
    // a single literal is named as itself: "'.'", "'@'"
    if (!r.digits && !r.letters && !r.any && r.literals.size() == 1 && r.min == 1 && r.max == 1)
        return quoted(r.literals.front());
    // the kinds, for a count of `n`
    const auto kinds = [&r](int n) {
        const bool one = n == 1;
        QStringList names;
        if (r.any)
            return QStringList{one ? QStringLiteral("character") : QStringLiteral("characters")};
        if (r.letters)
            names << (one ? QStringLiteral("letter") : QStringLiteral("letters"));
        if (r.digits)
            names << (one ? QStringLiteral("digit") : QStringLiteral("digits"));
        for (QChar c : r.literals)
            names << (c == QLatin1Char(' ') ? (one ? QStringLiteral("blank") : QStringLiteral("blanks")) : quoted(c));
        // "at most 4 'x' or 'y'" reads as "at most 4 of 'x' or 'y'"
        if (std::all_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(QLatin1Char('\'')); }))
            names.front().prepend(QStringLiteral("of "));
        return names;
    };
    if (r.max == kUnbounded) {
        if (r.min == 0) {
            // The 2 only asks for the plural. The words before already end in "of", so the one
            // kinds() puts before bare literals is cut off.
            QStringList names = kinds(2);
            if (names.front().startsWith(QStringLiteral("of ")))
                names.front().remove(0, 3);
            return QStringLiteral("any number of ") + oneOf(names);
        }
        return QStringLiteral("at least %1 %2").arg(r.min).arg(oneOf(kinds(r.min)));
    }
    if (r.min == r.max)
        return QStringLiteral("exactly %1 %2").arg(r.max).arg(oneOf(kinds(r.max)));
    if (r.min == 0)
        return QStringLiteral("at most %1 %2").arg(r.max).arg(oneOf(kinds(r.max)));
    return QStringLiteral("%1 to %2 %3").arg(r.min).arg(r.max).arg(oneOf(kinds(r.max)));
}

bool sameNode(const Node& a, const Node& b)
{
    if (a.kind != b.kind || a.ch != b.ch || a.count != b.count || a.kids.size() != b.kids.size())
        return false;
    for (size_t i = 0; i < a.kids.size(); ++i)
        if (!sameNode(a.kids[i], b.kids[i]))
            return false;
    return true;
}

bool isLiteral(const Node& n, char c)
{
    return n.kind == Node::Literal && n.ch == QLatin1Char(c);
}

// A sequence of `kids`, as one node.
Node seqOf(std::vector<Node> kids)
{
    Node s;
    s.kind = Node::Seq;
    s.kids = std::move(kids);
    return s;
}

// The number a mask of digits takes: with decimals or a sign ("[-]*6[#][.*2[#]]",
// "*4[#][.*2[#]]", "{-*7[#],*7[#]}"), or a plain run of them ("*4[#]": `plainRun`).
struct NumberShape {
    bool signedNumber = false;
    int whole = 0;      // digits before the point, at most
    int decimals = 0;
    bool plainRun = false;
};

// Recognises a sign, whole digits and decimals: the sign and the decimal part are taken off, and
// what is left must be digits only. "[-]*6[#][.*2[#]]" gives signed, 6 and 2. Any other mask gives
// nothing, and the callers go on to other descriptions.
std::optional<NumberShape> numberShape(const Node& root)
{
    const Node* top = &root;
    // The parser's root is a Seq even around a single item, so for "{-*7[#],*7[#]}" the wrapper
    // must come off before the alternatives can be seen.
    while (top->kind == Node::Seq && top->kids.size() == 1 && top->kids.front().kind != Node::Repeat)
        top = &top->kids.front();
    NumberShape shape;
    std::vector<Node> rest;
    if (top->kind == Node::Alternatives && top->kids.size() == 2) {
        // "{-X,X}": X with or without a sign
        const Node& minus = top->kids[0];
        if (minus.kind != Node::Seq || minus.kids.empty() || !isLiteral(minus.kids.front(), '-'))
            return std::nullopt;
        const Node unsignedPart = seqOf(std::vector<Node>(minus.kids.begin() + 1, minus.kids.end()));
        if (!sameNode(unsignedPart, top->kids[1]))
            return std::nullopt;
        shape.signedNumber = true;
        rest = unsignedPart.kids;
    } else if (top->kind == Node::Seq) {
        rest = top->kids;
        if (!rest.empty() && rest.front().kind == Node::Optional && rest.front().kids[0].kids.size() == 1
            && isLiteral(rest.front().kids[0].kids.front(), '-')) {
            shape.signedNumber = true;
            rest.erase(rest.begin());
        }
    } else if (top->kind == Node::Repeat || top->kind == Node::Digit) {
        rest = {*top};
    } else {
        return std::nullopt;
    }
    // the decimals: a last optional part beginning with "."
    if (!rest.empty() && rest.back().kind == Node::Optional) {
        const Node& part = rest.back().kids[0];
        if (part.kind == Node::Seq && !part.kids.empty() && isLiteral(part.kids.front(), '.')) {
            const std::optional<Run> digits = runOf(seqOf(std::vector<Node>(part.kids.begin() + 1, part.kids.end())));
            if (!digits || !digits->onlyDigits() || digits->max == kUnbounded || digits->max < 1)
                return std::nullopt;
            shape.decimals = digits->max;
            rest.pop_back();
        }
    }
    const std::optional<Run> whole = runOf(seqOf(rest));
    if (!whole || !whole->onlyDigits() || whole->max == kUnbounded || whole->max < 1 || whole->max > 18)
        return std::nullopt;
    shape.whole = whole->max;
    shape.plainRun = !shape.signedNumber && shape.decimals == 0;
    return shape;
}

// A number with decimals or a sign: "[-]*6[#][.*2[#]]" takes "-999999.99 to 999999.99",
// "*4[#][.*2[#]]" "0.00 to 9999.99", "{-*7[#],*7[#]}" "-9999999 to 9999999".
QString numberWords(const Node& root)
{
    const std::optional<NumberShape> shape = numberShape(root);
    if (!shape || shape->plainRun)
        return {};   // a plain run of digits: said as digits
    QString highest = QString(shape->whole, QLatin1Char('9'));
    if (shape->decimals > 0)
        highest += QLatin1Char('.') + QString(shape->decimals, QLatin1Char('9'));
    QString lowest = shape->signedNumber ? QLatin1Char('-') + highest : QStringLiteral("0");
    if (!shape->signedNumber && shape->decimals > 0)
        lowest += QLatin1Char('.') + QString(shape->decimals, QLatin1Char('0'));
    return lowest + QStringLiteral(" to ") + highest;
}

// Every value a mask of digits and literals takes, when there are few ("{0,1,2}", a number
// from 0 to 255 spelt out digit by digit); nothing for letters, unbounded repeats or many.
std::optional<QStringList> valuesOf(const Node& n)
{
    // Checked before a list is extended: "###" gives 1000 values, while "####" would need 10000
    // and gives nothing.
    constexpr qsizetype kMost = 4096;
    switch (n.kind) {
    case Node::Digit: {
        QStringList digits;
        for (char c = '0'; c <= '9'; ++c)
            digits << QString(QLatin1Char(c));
        return digits;
    }
    case Node::Literal: return QStringList{QString(n.ch)};
    case Node::Seq: {
        // Starts from one empty text and joins each text so far with each value of the next part.
        // The same text can come up twice, as "5" does for "*2[#]", so callers that count or show
        // values remove duplicates.
        QStringList values{QString()};
        for (const Node& kid : n.kids) {
            const std::optional<QStringList> next = valuesOf(kid);
            if (!next || values.size() * next->size() > kMost)
                return std::nullopt;
            QStringList joined;
            for (const QString& a : values)
                for (const QString& b : *next)
                    joined << a + b;
            values = joined;
        }
        return values;
    }
    case Node::Optional: {
        std::optional<QStringList> values = valuesOf(n.kids[0]);
        if (values)
            values->prepend(QString());
        return values;
    }
    case Node::Alternatives: {
        QStringList values;
        for (const Node& alt : n.kids) {
            const std::optional<QStringList> more = valuesOf(alt);
            if (!more || values.size() + more->size() > kMost)
                return std::nullopt;
            values << *more;
        }
        return values;
    }
    case Node::Repeat: {
        if (n.count < 0)
            return std::nullopt;
        std::vector<Node> times(size_t(n.count), n.kids[0]);
        return valuesOf(seqOf(std::move(times)));
    }
    default: return std::nullopt;
    }
}

// Names the values of a mask that takes few of them: "{0,1,2}" gives "0 to 2" and "{1,3,5}" gives
// "1, 3 or 5". The empty text is left out, and more than six values that form no unbroken range
// give nothing.
QString valuesWords(const Node& root)
{
    const std::optional<QStringList> values = valuesOf(root);
    if (!values)
        return {};
    QStringList texts;
    for (const QString& v : *values)
        if (!v.isEmpty() && !texts.contains(v))
            texts << v;
    if (texts.isEmpty())
        return {};
    const bool numbers = std::all_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.size() <= 15 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    });
    if (numbers) {
        QList<qint64> sorted;
        for (const QString& t : texts)
            sorted << t.toLongLong();
        std::sort(sorted.begin(), sorted.end());
        // Different spellings of one number, such as "5" and "05", become one here; otherwise the
        // count below would not match the span.
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        if (sorted.size() > 1 && sorted.last() - sorted.first() + 1 == sorted.size())
            return QStringLiteral("%1 to %2").arg(sorted.first()).arg(sorted.last());
        if (sorted.size() > 6)
            return {};
        QStringList shown;
        for (qint64 v : sorted)
            shown << QString::number(v);
        return oneOf(shown);
    }
    if (texts.size() > 6)
        return {};
    for (QString& t : texts)
        t = QLatin1Char('\'') + t + QLatin1Char('\'');
    return oneOf(texts);
}

// Parts one after the other, each a plain run: "1 to 3 digits, then '.', then ...".
QString sequenceWords(const Node& root)
{
    if (root.kind != Node::Seq)
        return {};
    std::vector<Run> parts;
    for (const Node& kid : root.kids) {
        std::optional<Run> k = runOf(kid);
        if (!k)
            return {};
        if (k->noKind())
            continue;
        // Neighbours of one kind are joined, so "##-##" reads "exactly 2 digits, then '-', then
        // exactly 2 digits" and not digit by digit.
        if (!parts.empty() && parts.back().sameKind(*k)) {
            parts.back().min += k->min;
            parts.back().max = addCounts(parts.back().max, k->max);
        } else {
            parts.push_back(*k);
        }
    }
    if (parts.size() < 2 || parts.size() > 9)
        return {};
    QStringList words;
    for (const Run& r : parts)
        words << runWords(r);
    return words.join(QStringLiteral(", then "));
}

// Appends the longest text the node takes to `out`. Letters follow the alphabet by their place in
// the text, so "?#?" gives "A9C".
void longest(const Node& n, QString& out)
{
    static const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    switch (n.kind) {
    case Node::Digit: out += QLatin1Char('9'); return;
    case Node::Letter:
    case Node::Upper:
    case Node::Lower:
    case Node::Any:
    case Node::AnyUpper: out += kCapitals.at(out.size() % kCapitals.size()); return;
    case Node::Literal: out += n.ch; return;
    case Node::Seq:
        for (const Node& kid : n.kids)
            longest(kid, out);
        return;
    case Node::Optional: longest(n.kids[0], out); return;
    case Node::Alternatives: {
        QString best;
        for (const Node& alt : n.kids) {
            // Each choice is tried on a copy of the text so far, because a letter depends on its
            // place. Of equally long ones the first is kept.
            QString candidate = out;
            longest(alt, candidate);
            if (candidate.size() > best.size())
                best = candidate;
        }
        if (!best.isEmpty())
            out = best;
        return;
    }
    case Node::Repeat:
        // Leaves the whole recursion at once; longestValue catches it and returns an empty string.
        if (n.count < 0)
            throw std::length_error("unbounded");
        for (int i = 0; i < n.count; ++i)
            longest(n.kids[0], out);
        return;
    }
}

}  // namespace

// The order matters. Digit runs are worded before the list of values, so "*2[#]" reads "at most 2
// digits" and not "0 to 99"; the list comes before other runs, so "{0,1,2}" reads "0 to 2" and not
// "exactly 1 of '0', '1' or '2'". The result is empty when no form fits.
QString PictureMask::inWords() const
{
    if (!m_root)
        return {};
    if (QString words = numberWords(*m_root); !words.isEmpty())
        return words;
    const std::optional<Run> run = runOf(*m_root);
    if (run && run->onlyDigits())
        return runWords(*run);
    if (QString words = valuesWords(*m_root); !words.isEmpty())
        return words;
    if (run)
        return runWords(*run);
    return sequenceWords(*m_root);
}

std::optional<platform::NumberRule> PictureMask::numberRule() const
{
    if (!m_root)
        return std::nullopt;
    platform::NumberRule rule;
    rule.ofRegister = false;
    if (const std::optional<NumberShape> shape = numberShape(*m_root)) {
        qint64 most = 0;
        // Builds as many nines as there are digits: "*4[#][.*2[#]]" has 4 and 2, so most is
        // 999999, which with two decimals stands for 9999.99.
        for (int d = 0; d < shape->whole + shape->decimals; ++d)
            most = most * 10 + 9;
        rule.decimals = shape->decimals;
        rule.most = most;
        rule.least = shape->signedNumber ? -most : 0;
        return rule;
    }
    // a few numbers spelt out digit by digit ("0 to 255")
    const std::optional<QStringList> values = valuesOf(*m_root);
    if (!values || values->isEmpty())
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& v : *values) {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // One value that is empty or not all digits rules out a range, so a mask that may be left
        // blank ends here unless numberShape took it.
        if (!ok || v.isEmpty() || !std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    // With duplicates gone, span and count agree only if no number is missing: 1, 2, 3 gives 3 and
    // 3, while 1, 3, 5 gives 5 against 3.
    if (numbers.last() - numbers.first() + 1 != numbers.size())
        return std::nullopt;   // not every number between: no range says it
    rule.least = numbers.first();
    rule.most = numbers.last();
    return rule;
}

QString PictureMask::longestValue() const
{
    if (!m_root)
        return {};
    QString out;
    try {
        longest(*m_root, out);
    } catch (const std::length_error&) {
        return {};
    }
    return out;
}

QString pictureRefusal(const QString& text, const PictureMask& mask, const QString& field)
{
    // a picture of a number refuses as every number typed is refused, in words of its range
    if (const std::optional<platform::NumberRule> rule = mask.numberRule())
        if (const platform::TypedNumber read = platform::readNumber(text, *rule, QLatin1Char('"') + field + QLatin1Char('"'));
            !read.read())
            return read.refusal;
    return platform::doesNotFit(text, field, mask.inWords());
}

// An empty mask sets no limit. `allowIncomplete` also lets through text that could still grow into
// a match, such as "12" for "##-#".
bool fits(const PictureMask& mask, bool allowIncomplete, const QString& text)
{
    if (mask.isEmpty())
        return true;
    const PictureMask::Result r = mask.check(text);
    return r == PictureMask::Result::Acceptable || (allowIncomplete && r == PictureMask::Result::Intermediate);
}

PictureMaskValidator::PictureMaskValidator(const PictureMask& mask, bool autoFill, QObject* parent)
    : QValidator(parent), m_mask(mask), m_autoFill(autoFill)
{
}

QValidator::State PictureMaskValidator::validate(QString& input, int& pos) const
{
    QString converted;
    const PictureMask::Result r = m_mask.check(input, &converted);
    if (r == PictureMask::Result::Invalid)
        return m_mask.overflows(input) || m_mask.mistypedNumber(input) ? Intermediate : Invalid;
    // Noted before the text is replaced, since filling in literals makes it longer. Conversion
    // alone swaps characters one for one, so a cursor in the middle keeps its place.
    const bool atEnd = pos == input.size();
    input = converted;
    if (m_autoFill && atEnd && r == PictureMask::Result::Intermediate)
        input = m_mask.autoFill(input);
    if (atEnd)
        pos = int(input.size());
    // Checked again because the fill may have completed the value: "12" for "##)" becomes "12)"
    // and is now Acceptable.
    return m_mask.check(input) == PictureMask::Result::Acceptable ? Acceptable : Intermediate;
}

}  // namespace kit
