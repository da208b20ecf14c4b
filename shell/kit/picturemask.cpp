#include "shell/kit/picturemask.h"

#include <QDebug>
#include <functional>
#include <vector>

namespace kit {

struct PictureMask::Node {
    enum Kind { Digit, Letter, Upper, Lower, Any, AnyUpper, Literal, Seq, Optional, Alternatives, Repeat };
    Kind kind = Seq;
    QChar ch;                    // Literal
    int count = -1;              // Repeat: -1 any number
    std::vector<Node> kids;      // Seq, Alternatives, Optional (one Seq), Repeat (one item)
};

namespace {

using Node = PictureMask::Node;

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    bool parse(Node& root)
    {
        root = sequence();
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
            if (atEnd())
                return fail();
            n.kind = Node::Literal;
            n.ch = m_text.at(m_pos++);
            return n;
        case '*': {
            n.kind = Node::Repeat;
            int digits = 0, count = 0;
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

    void walk(const Node& n, int pos, const QString& out, const Cont& k)
    {
        if (++m_steps > kBudget || (m_out.complete && m_out.partial))
            return;
        switch (n.kind) {
        case Node::Seq:
            seq(n, 0, pos, out, k);
            return;
        case Node::Optional:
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
        walk(n.kids[i], pos, out, [&, i](int p, const QString& o) { seq(n, i + 1, p, o, k); });
    }

    void repeat(const Node& n, int done, int pos, const QString& out, const Cont& k)
    {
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

bool PictureMask::overflows(const QString& input) const
{
    if (!m_root || check(input) != Result::Invalid)
        return false;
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
    for (int guard = 0; guard < 64; ++guard) {
        Matcher matcher(text);
        const Matcher::Outcome o = matcher.run(*m_root);
        if (o.complete || !o.partial || !o.literalOnly || o.nextLiteral.isNull())
            break;
        text = o.partialText + o.nextLiteral;
    }
    return text;
}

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
        return m_mask.overflows(input) ? Intermediate : Invalid;
    const bool atEnd = pos == input.size();
    input = converted;
    if (m_autoFill && atEnd && r == PictureMask::Result::Intermediate)
        input = m_mask.autoFill(input);
    if (atEnd)
        pos = int(input.size());
    return m_mask.check(input) == PictureMask::Result::Acceptable ? Acceptable : Intermediate;
}

}  // namespace kit
